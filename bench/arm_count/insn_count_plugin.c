/* A qemu-user plugin that counts the guest instructions executed between
 * the program's start and stop marks (count_marks.h), over any number of
 * counted stretches, and writes the sum into the file named by its "out"
 * argument (standard error without one):
 *   qemu-arm -plugin libinsn_count.so,out=FILE program ...
 * Every translated block adds its instruction count to one counter as it
 * runs, in the generated code itself, so counting costs little. */
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include "count_marks.h"
#include "qemu_plugin_api.h"

QEMU_PLUGIN_EXPORT int qemu_plugin_version = 1;

static uint64_t executed;   /* every instruction since the start */
static uint64_t counted;    /* the sum of the closed stretches */
static uint64_t started_at; /* executed at the open stretch's start */
static int counting;
static char out_name[4096];

static void on_translate(qemu_plugin_id_t id, struct qemu_plugin_tb *tb)
{
	(void)id;
	qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed,
	                                         qemu_plugin_tb_n_insns(tb));
}

static void on_syscall(qemu_plugin_id_t id, unsigned int vcpu, int64_t num, uint64_t a1,
                       uint64_t a2, uint64_t a3, uint64_t a4, uint64_t a5, uint64_t a6,
                       uint64_t a7, uint64_t a8)
{
	(void)id, (void)vcpu, (void)a3, (void)a4, (void)a5, (void)a6, (void)a7, (void)a8;
	if (num != KESTROVAN_ARM_GETPID || (uint32_t)a1 != KESTROVAN_COUNT_MAGIC) {
		return;
	}
	if (a2 && !counting) {
		counting = 1;
		started_at = executed;
	} else if (!a2 && counting) {
		counting = 0;
		counted += executed - started_at;
	}
}

static void on_exit(qemu_plugin_id_t id, void *data)
{
	(void)id, (void)data;
	if (counting) { /* a stretch the program never closed ends here */
		counted += executed - started_at;
	}
	FILE *f = *out_name ? fopen(out_name, "w") : stderr;
	if (f) {
		fprintf(f, "%" PRIu64 "\n", counted);
		if (f != stderr) {
			fclose(f);
		}
	}
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t *info,
                                           int argc, char **argv)
{
	(void)info;
	for (int i = 0; i < argc; ++i) {
		if (!strncmp(argv[i], "out=", 4)) {
			snprintf(out_name, sizeof out_name, "%s", argv[i] + 4);
		}
	}
	qemu_plugin_register_vcpu_tb_trans_cb(id, on_translate);
	qemu_plugin_register_vcpu_syscall_cb(id, on_syscall);
	qemu_plugin_register_atexit_cb(id, on_exit, NULL);
	return 0;
}
