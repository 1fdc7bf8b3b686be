#include "vellum/common/types/enum_type_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"

#include <limits>

namespace vellum {

EnumTypeInfo::EnumTypeInfo(Vector &values_insert_order_p, idx_t dict_size_p)
    : ExtraTypeInfo(ExtraTypeInfoType::ENUM_TYPE_INFO), values_insert_order(values_insert_order_p),
      dict_type(EnumDictType::VECTOR_DICT), dict_size(dict_size_p) {
	// The dictionary is read by position (GetString, equality, the persisted form), so a
	// constant or sliced vector gets a flat view of its rows. Only this object's reference
	// is flattened: the caller's vector and its strings stay as they are, and are shared.
	if (values_insert_order.GetVectorType() != VectorType::FLAT_VECTOR) {
		values_insert_order.Flatten(dict_size);
	}
}

PhysicalType EnumTypeInfo::DictType(idx_t size) {
	if (size <= std::numeric_limits<uint8_t>::max()) {
		return PhysicalType::UINT8;
	}
	if (size <= std::numeric_limits<uint16_t>::max()) {
		return PhysicalType::UINT16;
	}
	if (size <= std::numeric_limits<uint32_t>::max()) {
		return PhysicalType::UINT32;
	}
	throw InternalException("Enum size must be lower than " + std::to_string(std::numeric_limits<uint32_t>::max()));
}

shared_ptr<ExtraTypeInfo> EnumTypeInfo::CreateInfo(Vector &ordered_data, idx_t size) {
	switch (EnumTypeInfo::DictType(size)) {
	case PhysicalType::UINT8:
		return make_shared_ptr<EnumTypeInfoTemplated<uint8_t>>(ordered_data, size);
	case PhysicalType::UINT16:
		return make_shared_ptr<EnumTypeInfoTemplated<uint16_t>>(ordered_data, size);
	case PhysicalType::UINT32:
		return make_shared_ptr<EnumTypeInfoTemplated<uint32_t>>(ordered_data, size);
	default:
		throw InternalException("ENUM can only have unsigned integers (except UINT64) as physical types");
	}
}

LogicalType EnumTypeInfo::CreateType(Vector &ordered_data, idx_t size) {
	return LogicalType(LogicalTypeId::ENUM, CreateInfo(ordered_data, size));
}

shared_ptr<ExtraTypeInfo> EnumTypeInfo::Copy() const {
	// the copy shares the strings but gets its own lookup map, so that every enum
	// information object answers GetPos
	Vector values(LogicalType::VARCHAR, nullptr);
	values.Reference(values_insert_order);
	auto copy = CreateInfo(values, dict_size);
	copy->alias = alias;
	if (extension_info) {
		copy->extension_info = make_uniq<ExtensionTypeInfo>(*extension_info);
	}
	return copy;
}

bool EnumTypeInfo::EqualsInternal(ExtraTypeInfo *other_p) const {
	auto &other = other_p->Cast<EnumTypeInfo>();
	if (dict_type != other.dict_type || dict_size != other.dict_size) {
		return false;
	}
	auto strings = FlatVector::GetData<string_t>(values_insert_order);
	auto other_strings = FlatVector::GetData<string_t>(other.values_insert_order);
	for (idx_t i = 0; i < dict_size; i++) {
		if (strings[i] != other_strings[i]) {
			return false;
		}
	}
	return true;
}

template <class T>
EnumTypeInfoTemplated<T>::EnumTypeInfoTemplated(Vector &values_insert_order_p, idx_t dict_size_p)
    : EnumTypeInfo(values_insert_order_p, dict_size_p) {
	UnifiedVectorFormat format;
	values_insert_order.ToUnifiedFormat(dict_size_p, format);
	auto strings = UnifiedVectorFormat::GetData<string_t>(format);
	values.reserve(dict_size_p);
	for (idx_t i = 0; i < dict_size_p; i++) {
		auto row = format.sel->GetIndex(i);
		if (!format.validity.RowIsValid(row)) {
			throw InternalException("Attempted to create ENUM type with NULL value");
		}
		if (!values.emplace(strings[row], static_cast<T>(i)).second) {
			throw InvalidInputException("Attempted to create ENUM type with duplicate value %s",
			                            strings[row].GetString());
		}
	}
}

template <class T>
EnumTypeInfoTemplated<T>::~EnumTypeInfoTemplated() = default;

template struct EnumTypeInfoTemplated<uint8_t>;
template struct EnumTypeInfoTemplated<uint16_t>;
template struct EnumTypeInfoTemplated<uint32_t>;

//===--------------------------------------------------------------------===//
// EnumType accessors
//===--------------------------------------------------------------------===//
namespace {

const EnumTypeInfo &GetEnumInfo(const LogicalType &type) {
	optional_ptr<const ExtraTypeInfo> info(type.AuxInfo());
	return info->Cast<EnumTypeInfo>();
}

} // namespace

int64_t EnumType::GetPos(const LogicalType &type, const string_t &key) {
	auto &info = GetEnumInfo(type);
	switch (type.InternalType()) {
	case PhysicalType::UINT8:
		return static_cast<const EnumTypeInfoTemplated<uint8_t> &>(info).GetPos(key);
	case PhysicalType::UINT16:
		return static_cast<const EnumTypeInfoTemplated<uint16_t> &>(info).GetPos(key);
	case PhysicalType::UINT32:
		return static_cast<const EnumTypeInfoTemplated<uint32_t> &>(info).GetPos(key);
	default:
		throw InternalException("ENUM can only have unsigned integers (except UINT64) as physical types");
	}
}

string_t EnumType::GetString(const LogicalType &type, idx_t pos) {
	return FlatVector::GetData<string_t>(GetEnumInfo(type).GetValuesInsertOrder())[pos];
}

string EnumType::GetValue(const Value &value) {
	auto position = value.GetValue<uint32_t>();
	return GetString(value.type(), position).GetString();
}

idx_t EnumType::GetSize(const LogicalType &type) {
	return GetEnumInfo(type).GetDictSize();
}

const Vector &EnumType::GetValuesInsertOrder(const LogicalType &type) {
	return GetEnumInfo(type).GetValuesInsertOrder();
}

PhysicalType EnumType::GetPhysicalType(const LogicalType &type) {
	return EnumTypeInfo::DictType(GetEnumInfo(type).GetDictSize());
}

} // namespace vellum
