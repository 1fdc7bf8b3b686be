#include "vellum/parser/tableref/delim_get_ref.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

DelimGetRef::DelimGetRef(const vector<LogicalType> &types) : TableRef(TableReferenceType::DELIM_GET) {
	for (idx_t i = 0; i < types.size(); i++) {
		internal_aliases.push_back("__internal_delim_get_" + std::to_string(i));
	}
	chunk_types = types;
}

std::string DelimGetRef::ToString() const {
	return std::string();
}

bool DelimGetRef::Equals(const TableRef &other) const {
	return TableRef::Equals(other);
}

unique_ptr<TableRef> DelimGetRef::Copy() {
	return make_uniq<DelimGetRef>(chunk_types);
}

void DelimGetRef::Serialize(Serializer &serializer) const {
	TableRef::Serialize(serializer);
	serializer.WritePropertyWithDefault(105, "chunk_types", chunk_types);
}

unique_ptr<TableRef> DelimGetRef::Deserialize(Deserializer &deserializer) {
	auto chunk_types = deserializer.ReadPropertyWithDefault<vector<LogicalType>>(105, "chunk_types");
	return make_uniq<DelimGetRef>(chunk_types);
}

} // namespace vellum
