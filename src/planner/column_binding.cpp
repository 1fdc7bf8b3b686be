#include "vellum/planner/column_binding.hpp"

#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/types/hash.hpp"

namespace vellum {

std::string ColumnBinding::ToString() const {
	return "#[" + std::to_string(table_index) + "." + std::to_string(column_index) + "]";
}

void ColumnBinding::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault(100, "table_index", table_index);
	serializer.WritePropertyWithDefault(101, "column_index", column_index);
}

ColumnBinding ColumnBinding::Deserialize(Deserializer &deserializer) {
	ColumnBinding result;
	deserializer.ReadPropertyWithDefault(100, "table_index", result.table_index);
	deserializer.ReadPropertyWithDefault(101, "column_index", result.column_index);
	return result;
}

size_t ColumnBindingHashFunction::operator()(const ColumnBinding &binding) const {
	return CombineHashValue(Hash<uint64_t>(binding.table_index), Hash<uint64_t>(binding.column_index));
}

} // namespace vellum
