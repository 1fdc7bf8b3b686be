/* A few assertion helpers shared by the C test files: a failed check is counted and shown
 * with its line, and the run goes on so that one fault does not hide the others. */
#ifndef CAPI_CHECK_H
#define CAPI_CHECK_H

#include <stdio.h>
#include <string.h>

extern int capi_passed;
extern int capi_failed;

#define CHECK(cond)                                                                                                    \
	do {                                                                                                               \
		if (cond) {                                                                                                    \
			capi_passed++;                                                                                             \
		} else {                                                                                                       \
			capi_failed++;                                                                                             \
			fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);                                   \
		}                                                                                                              \
	} while (0)

#define CHECK_STR(actual, expected)                                                                                    \
	do {                                                                                                               \
		const char *a_ = (actual);                                                                                     \
		const char *e_ = (expected);                                                                                   \
		if (a_ && e_ && strcmp(a_, e_) == 0) {                                                                         \
			capi_passed++;                                                                                             \
		} else {                                                                                                       \
			capi_failed++;                                                                                             \
			fprintf(stderr, "%s:%d: expected \"%s\", got \"%s\"\n", __FILE__, __LINE__, e_ ? e_ : "(null)",          \
			        a_ ? a_ : "(null)");                                                                               \
		}                                                                                                              \
	} while (0)

void test_logical_types(void);
void test_data_chunks(void);
void test_prepared_statements(void);
void test_interrupt(void);

#endif
