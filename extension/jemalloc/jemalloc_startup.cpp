// Configures jemalloc before its first allocation. jemalloc reads the option
// string `malloc_conf` once, when it initialises, and then the MALLOC_CONF
// environment variable. The string depends on the processor count, so it is
// filled by a pre-initialisation function, which the dynamic loader runs before
// any library initialiser and so before the first allocation.
//
// Only programs may carry a pre-initialisation function: this file is linked
// into the engine's executables, never into a shared library.

#include <cstdio>
#include <cstring>
#include <unistd.h>

extern "C" unsigned vellum_malloc_ncpus();

extern "C" {
// NOLINTNEXTLINE: the name is jemalloc's
const char *malloc_conf = nullptr;
}

namespace {

//! Room for the built-in options.
constexpr size_t CONFIG_BUFFER_SIZE = 200;
//! Room for the built-in options followed by the user's overrides.
constexpr size_t COMBINED_BUFFER_SIZE = 4096;

char config_buffer[CONFIG_BUFFER_SIZE];
char combined_buffer[COMBINED_BUFFER_SIZE];

unsigned long long OnlineProcessors() {
	long reported = sysconf(_SC_NPROCESSORS_ONLN);
	if (reported < 0) {
		return 1;
	}
	if (reported == 0) {
		unsigned fallback = vellum_malloc_ncpus();
		return fallback == 0 ? 1 : fallback;
	}
	return static_cast<unsigned>(reported);
}

const char *FindEnvironmentValue(char **envp, const char *name) {
	if (!envp) {
		return nullptr;
	}
	size_t name_length = strlen(name);
	for (char **entry = envp; *entry; entry++) {
		if (strncmp(*entry, name, name_length) == 0 && (*entry)[name_length] == '=') {
			return *entry + name_length + 1;
		}
	}
	return nullptr;
}

void ConfigureJemalloc(int, char **, char **envp) {
	unsigned long long narenas = OnlineProcessors();
	unsigned long long max_background_threads = narenas > 15 ? narenas / 16 : 1;
	snprintf(
	    config_buffer, sizeof(config_buffer),
	    "oversize_threshold:268435456,dirty_decay_ms:%llu,muzzy_decay_ms:%llu,narenas:%llu,max_background_threads:%"
	    "llu",
	    1000ULL, 1000ULL, narenas, max_background_threads);
	malloc_conf = config_buffer;
	// later options of one string override earlier ones, so the user's come last
	const char *overrides = FindEnvironmentValue(envp, "VELLUM_JE_MALLOC_CONF");
	if (overrides && *overrides) {
		int written = snprintf(combined_buffer, sizeof(combined_buffer), "%s,%s", config_buffer, overrides);
		if (written > 0 && static_cast<size_t>(written) < sizeof(combined_buffer)) {
			malloc_conf = combined_buffer;
		}
	}
}

} // namespace

__attribute__((section(".preinit_array"),
               used)) static void (*const jemalloc_configuration_entry)(int, char **, char **) = ConfigureJemalloc;
