/* Added to the linker's own layout (INSERT): the code the start runs first,
   right before the start-up functions that begin .text, and the pictures
   at twice the size, which a start at 1x never reads, after the rest of the
   read-only data, beside the unwinding tables that no start reads either. */
SECTIONS {
  .init : { KEEP(*(SORT_NONE(.init))) }
  .fini : { KEEP(*(SORT_NONE(.fini))) }
  .plt : { *(.plt) *(.iplt) }
} INSERT BEFORE .text;
SECTIONS {
  .rodata.pictures2x : { *qrc_quorvane-shell-2x.cpp.o(.rodata .rodata.*) }
} INSERT AFTER .rodata;
