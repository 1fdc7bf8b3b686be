#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/types/enum_type_info.hpp"

#include <string>
#include <vector>

namespace vellum {

// The persisted form of an enum dictionary: its size and its strings in insertion order.

void EnumTypeInfo::Serialize(Serializer &serializer) const {
	ExtraTypeInfo::Serialize(serializer);
	auto strings = FlatVector::GetData<string_t>(values_insert_order);
	serializer.WriteProperty<uint64_t>(200, "values_count", dict_size);
	serializer.WriteListProperty(201, "values", dict_size,
	                             [&](Serializer::List &list, idx_t i) { list.WriteElement(strings[i]); });
}

shared_ptr<ExtraTypeInfo> EnumTypeInfo::Deserialize(Deserializer &deserializer) {
	auto values_count = deserializer.ReadProperty<uint64_t>(200, "values_count");
	// rejects a count beyond the widest position type before anything is read
	DictType(values_count);
	// the strings are read first, so that a corrupt count cannot size the vector
	std::vector<std::string> strings;
	deserializer.ReadListProperty(201, "values", [&](Deserializer::ListReader &list, idx_t i) {
		strings.push_back(list.ReadElement<std::string>());
	});
	if (strings.size() != values_count) {
		throw SerializationException("ENUM dictionary holds %llu values, but its stored count is %llu",
		                             static_cast<uint64_t>(strings.size()), values_count);
	}
	Vector values(LogicalType::VARCHAR, values_count);
	auto data = FlatVector::GetData<string_t>(values);
	for (idx_t i = 0; i < values_count; i++) {
		data[i] = StringVector::AddStringOrBlob(values, strings[i].data(), strings[i].size());
	}
	return CreateInfo(values, values_count);
}

} // namespace vellum
