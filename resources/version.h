/* Version of quorvane-shell. Plain #defines only: this header is read by the
   C++ compiler and by the resource compiler (quorvane-shell.rc). */
#ifndef QUORVANE_SHELL_VERSION_H
#define QUORVANE_SHELL_VERSION_H

#define QS_VERSION_MAJOR 1
#define QS_VERSION_MINOR 1
#define QS_VERSION_PATCH 0
#define QS_VERSION_BUILD 0
#define QS_VERSION_STRING "1.1.0.0"

#endif
