/*
 * What an extension of the C ABI sees of the engine while its entry point runs.
 *
 * The entry point is the lower-cased file name of the extension up to its first dot,
 * followed by "_init_c_api":
 *
 *     bool name_init_c_api(vellum_extension_info info, struct vellum_extension_access *access);
 *
 * It returns true on success; after set_error the load fails whatever it returns. Everything
 * handed out through the access record is valid only until the entry point returns.
 */
#ifndef VELLUM_EXTENSION_H
#define VELLUM_EXTENSION_H

#include "vellum.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The load in progress: an opaque handle. */
typedef struct _vellum_extension_info {
	void *internal_ptr;
} *vellum_extension_info;

struct vellum_extension_access {
	/* Marks the load as failed with the message (null: a generic one). */
	void (*set_error)(vellum_extension_info info, const char *error);
	/* A handle of the database being extended, or null after an error was recorded. Valid
	   until the entry point returns or until the next call. */
	vellum_database *(*get_database)(vellum_extension_info info);
	/* The table of C API functions for the version the extension was built against
	   ("v1.2.0"), or null after an error was recorded. */
	const void *(*get_api)(vellum_extension_info info, const char *version);
};

#ifdef __cplusplus
}
#endif

#endif
