/* The marks a counted program sets around the code to count: a getpid
 * system call (which ignores its arguments) with a magic first argument and
 * 1 to start or 0 to stop. The instruction counter of qemu-user watches
 * for them; on a machine without the counter they cost one system call. */
#ifndef KESTROVAN_COUNT_MARKS_H
#define KESTROVAN_COUNT_MARKS_H

#define KESTROVAN_COUNT_MAGIC 0x4b56434eu /* "KVCN" */
#define KESTROVAN_ARM_GETPID 20           /* the ARM EABI's getpid */

#endif
