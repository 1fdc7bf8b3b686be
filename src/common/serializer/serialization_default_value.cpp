#include "vellum/common/serializer/serialization_traits.hpp"

#include "vellum/common/types/value.hpp"

namespace vellum {

bool SerializationDefaultValue::Equals(const Value &value, const Value &default_value) {
	return Value::NotDistinctFrom(value, default_value);
}

} // namespace vellum
