#include "vellum/common/serializer/deserializer.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

char Deserializer::ReadChar() {
	throw NotImplementedException("ReadChar not implemented");
}

} // namespace vellum
