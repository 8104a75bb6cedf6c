/* Resource ids of quorvane-shell.rc. Plain #defines only: read by the C++
   compiler and by the resource compiler. */
#ifndef QUORVANE_SHELL_RESOURCE_IDS_H
#define QUORVANE_SHELL_RESOURCE_IDS_H

/* The lowest-numbered icon is the one Explorer shows for the executable. */
#define IDI_APP 1

/* Button pictures, 207 x 108, 16-bit 5-5-5. */
#define IDB_KEL 101
#define IDB_DRU 102
#define IDB_PAV 103

/* The same pictures drawn at 414 x 216, as PNG (RCDATA), for dense screens. */
#define IDB_KEL_2X 111
#define IDB_DRU_2X 112
#define IDB_PAV_2X 113

#endif
