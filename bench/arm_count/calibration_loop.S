@ A program of known length for the instruction counter: between its start
@ and stop marks it runs the two instructions of its loop LOOPS times, the
@ one that sets the loop's count and the four of the stop mark: exactly
@ 2 * LOOPS + 5 instructions.
@ No C library: it makes its system calls itself.
#include "count_marks.h"
#define LOOPS 1000000

	.syntax unified
	.arm
	.text
	.global _start
_start:
	ldr r0, =KESTROVAN_COUNT_MAGIC
	mov r1, #1
	mov r7, #KESTROVAN_ARM_GETPID
	svc #0                  @ start mark
	ldr r2, =LOOPS
1:	subs r2, r2, #1
	bne 1b
	ldr r0, =KESTROVAN_COUNT_MAGIC
	mov r1, #0
	mov r7, #KESTROVAN_ARM_GETPID
	svc #0                  @ stop mark
	mov r0, #0
	mov r7, #1
	svc #0                  @ exit
	.ltorg
