/*
 * The C interface of the engine.
 *
 * So far only the database handle that extensions of the C ABI receive exists; the functions
 * that take it come with the C interface itself.
 */
#ifndef VELLUM_H
#define VELLUM_H

#ifdef __cplusplus
extern "C" {
#endif

/* A database: an opaque handle. */
typedef struct _vellum_database {
	void *internal_ptr;
} *vellum_database;

#ifdef __cplusplus
}
#endif

#endif
