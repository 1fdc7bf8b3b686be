#include "vellum/common/exception.hpp"
#include "vellum/common/extra_type_info.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/enum_type_info.hpp"

namespace vellum {

LogicalType LogicalType::DECIMAL(uint8_t width, uint8_t scale) {
	return LogicalType(LogicalTypeId::DECIMAL, make_shared_ptr<DecimalTypeInfo>(width, scale));
}

LogicalType LogicalType::VARCHAR_COLLATION(string collation) {
	return LogicalType(LogicalTypeId::VARCHAR, make_shared_ptr<StringTypeInfo>(std::move(collation)));
}

LogicalType LogicalType::LIST(const LogicalType &child) {
	return LogicalType(LogicalTypeId::LIST, make_shared_ptr<ListTypeInfo>(child));
}

LogicalType LogicalType::STRUCT(child_list_t<LogicalType> children) {
	return LogicalType(LogicalTypeId::STRUCT, make_shared_ptr<StructTypeInfo>(std::move(children)));
}

LogicalType LogicalType::MAP(const LogicalType &child) {
	auto &children = StructType::GetChildTypes(child);
	child_list_t<LogicalType> key_value;
	key_value.reserve(2);
	key_value.emplace_back("key", children[0].second);
	key_value.emplace_back("value", children[1].second);
	auto key_value_struct = LogicalType::STRUCT(std::move(key_value));
	return LogicalType(LogicalTypeId::MAP, make_shared_ptr<ListTypeInfo>(std::move(key_value_struct)));
}

LogicalType LogicalType::MAP(const LogicalType &key, const LogicalType &value) {
	child_list_t<LogicalType> key_value;
	key_value.reserve(2);
	key_value.emplace_back("key", key);
	key_value.emplace_back("value", value);
	return LogicalType::MAP(LogicalType::STRUCT(std::move(key_value)));
}

LogicalType LogicalType::UNION(child_list_t<LogicalType> members) {
	// the hidden tag says which member a row holds
	members.insert(members.begin(), std::make_pair(string(), LogicalType(LogicalTypeId::UTINYINT)));
	return LogicalType(LogicalTypeId::UNION, make_shared_ptr<StructTypeInfo>(std::move(members)));
}

LogicalType LogicalType::USER(const string &user_type_name) {
	return LogicalType(LogicalTypeId::USER, make_shared_ptr<UserTypeInfo>(user_type_name));
}

LogicalType LogicalType::USER(const string &user_type_name, const vector<Value> &user_type_modifiers) {
	return LogicalType(LogicalTypeId::USER, make_shared_ptr<UserTypeInfo>(user_type_name, user_type_modifiers));
}

LogicalType LogicalType::USER(string catalog, string schema, string name, vector<Value> user_type_modifiers) {
	return LogicalType(LogicalTypeId::USER,
	                   make_shared_ptr<UserTypeInfo>(std::move(catalog), std::move(schema), std::move(name),
	                                                 std::move(user_type_modifiers)));
}

LogicalType LogicalType::AGGREGATE_STATE(aggregate_state_t state_type) {
	return LogicalType(LogicalTypeId::AGGREGATE_STATE, make_shared_ptr<AggregateStateTypeInfo>(std::move(state_type)));
}

LogicalType LogicalType::ARRAY(const LogicalType &child, optional_idx size) {
	// callers keep a set size within 32 bits; 0 stands for any size
	uint32_t array_size = size.IsValid() ? static_cast<uint32_t>(size.GetIndex()) : 0;
	return LogicalType(LogicalTypeId::ARRAY, make_shared_ptr<ArrayTypeInfo>(child, array_size));
}

LogicalType LogicalType::ANY_PARAMS(LogicalType target, idx_t cast_score) {
	return LogicalType(LogicalTypeId::ANY, make_shared_ptr<AnyTypeInfo>(std::move(target), cast_score));
}

LogicalType LogicalType::INTEGER_LITERAL(const Value &constant) {
	if (!constant.type().IsIntegral()) {
		throw InternalException("INTEGER_LITERAL can only be made from literals of integer types");
	}
	if (constant.IsNull()) {
		throw InternalException("Integer literal cannot be NULL");
	}
	return LogicalType(LogicalTypeId::INTEGER_LITERAL, make_shared_ptr<IntegerLiteralTypeInfo>(constant));
}

LogicalType LogicalType::TEMPLATE(const string &name) {
	return LogicalType(LogicalTypeId::TEMPLATE, make_shared_ptr<TemplateTypeInfo>(name));
}

LogicalType LogicalType::VARIANT() {
	child_list_t<LogicalType> children_entry;
	children_entry.emplace_back("keys_index", LogicalType::UINTEGER);
	children_entry.emplace_back("values_index", LogicalType::UINTEGER);
	child_list_t<LogicalType> values_entry;
	values_entry.emplace_back("type_id", LogicalType::UTINYINT);
	values_entry.emplace_back("byte_offset", LogicalType::UINTEGER);

	child_list_t<LogicalType> layout;
	layout.emplace_back("keys", LogicalType::LIST(LogicalType::VARCHAR));
	layout.emplace_back("children", LogicalType::LIST(LogicalType::STRUCT(std::move(children_entry))));
	layout.emplace_back("values", LogicalType::LIST(LogicalType::STRUCT(std::move(values_entry))));
	layout.emplace_back("data", LogicalType::BLOB);
	return LogicalType(LogicalTypeId::VARIANT, make_shared_ptr<StructTypeInfo>(std::move(layout)));
}

LogicalType LogicalType::ENUM(Vector &ordered_data, idx_t size) {
	return EnumTypeInfo::CreateType(ordered_data, size);
}

LogicalType LogicalType::ENUM(const string &enum_name, Vector &ordered_data, idx_t size) {
	return EnumTypeInfo::CreateType(ordered_data, size);
}

} // namespace vellum
