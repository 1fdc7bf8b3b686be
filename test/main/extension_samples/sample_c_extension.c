/* A C-ABI extension for the loading tests, copied under several file names like the
   class-level sample: each name selects one entry point and so one outcome. */

#include "vellum_extension.h"

#include <stdbool.h>
#include <stddef.h>

#define SAMPLE_EXPORT __attribute__((visibility("default")))

/* Succeeds after asking for a database handle twice, the first one being released. */
SAMPLE_EXPORT bool sample_c_init_c_api(vellum_extension_info info, struct vellum_extension_access *access) {
	vellum_database *first = access->get_database(info);
	vellum_database *second = access->get_database(info);
	return first != NULL && second != NULL;
}

/* Reports an error but claims success: the recorded error wins. */
SAMPLE_EXPORT bool sample_c_error_init_c_api(vellum_extension_info info, struct vellum_extension_access *access) {
	access->set_error(info, "the C sample refuses to load");
	return true;
}

/* Asks for a C API version this engine does not serve. */
SAMPLE_EXPORT bool sample_c_future_init_c_api(vellum_extension_info info, struct vellum_extension_access *access) {
	return access->get_api(info, "v1.3.0") != NULL;
}
