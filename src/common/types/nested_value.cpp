#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/extra_value_info.hpp"
#include "vellum/common/types/value.hpp"

namespace vellum {

bool ExtraValueInfo::Equals(const ExtraValueInfo &other) const {
	return EqualsInternal(other);
}

bool ExtraValueInfo::EqualsInternal(const ExtraValueInfo &other) const {
	return true;
}

void ExtraValueInfo::ThrowTypeMismatch() {
	throw InternalException("ExtraValueInfo type mismatch");
}

bool StringValueInfo::EqualsInternal(const ExtraValueInfo &other) const {
	return other.Get<StringValueInfo>().str == str;
}

bool NestedValueInfo::EqualsInternal(const ExtraValueInfo &other) const {
	auto &other_values = other.Get<NestedValueInfo>().values;
	if (other_values.size() != values.size()) {
		return false;
	}
	for (idx_t i = 0; i < values.size(); i++) {
		if (values[i] != other_values[i]) {
			return false;
		}
	}
	return true;
}

namespace {

const vector<Value> &GetNestedChildren(const Value &value, const shared_ptr<ExtraValueInfo> &info,
                                       const char *accessor) {
	if (value.IsNull()) {
		throw InternalException("Calling %s::GetChildren on a NULL value", accessor);
	}
	// the engine's shared pointer raises its own error when the information is missing
	return (*info).Get<NestedValueInfo>().GetValues();
}

} // namespace

const vector<Value> &StructValue::GetChildren(const Value &value) {
	return GetNestedChildren(value, value.value_info_, "StructValue");
}

const vector<Value> &ListValue::GetChildren(const Value &value) {
	return GetNestedChildren(value, value.value_info_, "ListValue");
}

const vector<Value> &MapValue::GetChildren(const Value &value) {
	return GetNestedChildren(value, value.value_info_, "MapValue");
}

const vector<Value> &ArrayValue::GetChildren(const Value &value) {
	return GetNestedChildren(value, value.value_info_, "ArrayValue");
}

const LogicalType &GetChildType(const LogicalType &parent_type, idx_t index) {
	switch (parent_type.InternalType()) {
	case PhysicalType::LIST:
		return ListType::GetChildType(parent_type);
	case PhysicalType::STRUCT:
		return StructType::GetChildType(parent_type, index);
	case PhysicalType::ARRAY:
		return ArrayType::GetChildType(parent_type);
	default:
		throw InternalException("Parent type is not a nested type");
	}
}

Value Value::STRUCT(const LogicalType &type, vector<Value> struct_values) {
	// a copy: casting the values must not depend on the type staying alive
	auto child_types = StructType::GetChildTypes(type);
	for (idx_t i = 0; i < struct_values.size(); i++) {
		auto &field_type = child_types[i].second;
		struct_values[i] = struct_values[i].DefaultCastAs(field_type);
	}
	Value result(type);
	result.value_info_ = make_shared_ptr<NestedValueInfo>(std::move(struct_values));
	result.is_null = false;
	return result;
}

Value Value::STRUCT(child_list_t<Value> values) {
	child_list_t<LogicalType> child_types;
	vector<Value> struct_values;
	for (auto &child : values) {
		child_types.push_back(make_pair(std::move(child.first), child.second.type()));
		struct_values.push_back(std::move(child.second));
	}
	return Value::STRUCT(LogicalType::STRUCT(std::move(child_types)), std::move(struct_values));
}

Value Value::LIST(const LogicalType &child_type, vector<Value> values) {
	for (auto &element : values) {
		element = element.DefaultCastAs(child_type);
	}
	Value result(LogicalType::LIST(child_type));
	result.value_info_ = make_shared_ptr<NestedValueInfo>(std::move(values));
	result.is_null = false;
	return result;
}

Value Value::LIST(vector<Value> values) {
	if (values.empty()) {
		throw InternalException(
		    "Value::LIST(values) cannot be used to make an empty list - use Value::LIST(type, values) instead");
	}
	auto child_type = values[0].type();
	return Value::LIST(child_type, std::move(values));
}

Value Value::ARRAY(const LogicalType &child_type, vector<Value> values) {
	for (auto &element : values) {
		element = element.DefaultCastAs(child_type);
	}
	// a size of 0 stands for an array of any size
	auto size = values.size();
	Value result(LogicalType::ARRAY(child_type, size == 0 ? optional_idx() : optional_idx(size)));
	result.value_info_ = make_shared_ptr<NestedValueInfo>(std::move(values));
	result.is_null = false;
	return result;
}

} // namespace vellum
