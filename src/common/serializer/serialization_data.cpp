#include "vellum/common/serializer/serialization_data.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

void SerializationData::ThrowEmptyStack() {
	throw InternalException("SerializationData - unexpected empty stack");
}

} // namespace vellum
