#define _POSIX_C_SOURCE 200809L
#include "capi_check.h"
#include "vellum.h"

#include <pthread.h>
#include <stdatomic.h>
#include <time.h>

struct interrupter {
	vellum_connection con;
	atomic_int done;
};

/* Keeps interrupting until the query has returned: an interrupt sent before the query
 * starts is cleared by the start, so one call alone could be lost. */
static void *interrupt_loop(void *arg) {
	struct interrupter *state = arg;
	struct timespec pause = {0, 20 * 1000 * 1000};
	while (!atomic_load(&state->done)) {
		nanosleep(&pause, NULL);
		vellum_interrupt(state->con);
		vellum_query_progress_info progress = vellum_query_progress(state->con);
		(void)progress;
	}
	return NULL;
}

void test_interrupt(void) {
	vellum_database db = NULL;
	vellum_connection con = NULL;
	CHECK(vellum_open(NULL, &db) == VellumSuccess);
	CHECK(vellum_connect(db, &con) == VellumSuccess);
	struct interrupter state;
	state.con = con;
	atomic_init(&state.done, 0);
	pthread_t thread;
	CHECK(pthread_create(&thread, NULL, interrupt_loop, &state) == 0);
	vellum_result res;
	vellum_state status = vellum_query(con, "SELECT sum(range) FROM range(100000000000)", &res);
	atomic_store(&state.done, 1);
	pthread_join(thread, NULL);
	CHECK(status == VellumError);
	CHECK(vellum_result_error_type(&res) == VELLUM_ERROR_INTERRUPT);
	vellum_destroy_result(&res);

	/* The connection stays usable after an interrupted query. */
	CHECK(vellum_query(con, "SELECT 1", NULL) == VellumSuccess);
	vellum_disconnect(&con);
	vellum_close(&db);
}
