#include "vellum/common/serializer/serializer.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

void Serializer::WriteValue(char value) {
	throw NotImplementedException("Write char value not implemented");
}

} // namespace vellum
