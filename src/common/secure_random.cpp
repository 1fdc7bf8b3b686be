#include "vellum/common/secure_random.hpp"

#include "vellum/common/exception.hpp"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

namespace vellum {

void FillSecureRandom(data_ptr_t data, idx_t len) {
	idx_t filled = 0;
	while (filled < len) {
		auto result = getrandom(data + filled, len - filled, 0);
		if (result < 0) {
			if (errno == EINTR) {
				continue;
			}
			throw IOException("could not read random bytes from the operating system: %s", std::string(strerror(errno)));
		}
		filled += idx_t(result);
	}
}

} // namespace vellum
