#include "vellum/main/extension.hpp"

namespace vellum {

Extension::~Extension() {}

std::string Extension::Version() const {
	return std::string();
}

} // namespace vellum
