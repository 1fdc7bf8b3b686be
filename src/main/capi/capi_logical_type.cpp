#include "vellum/common/types/vector.hpp"
#include "vellum/main/capi/capi_internal.hpp"

using namespace vellum;

namespace {

LogicalType *Unwrap(vellum_logical_type type) {
	return reinterpret_cast<LogicalType *>(type);
}

vellum_logical_type Wrap(LogicalType type) {
	return reinterpret_cast<vellum_logical_type>(new LogicalType(std::move(type)));
}

//! Builds a STRUCT or UNION member list, refusing any null name or type before anything is
//! allocated.
bool BuildMembers(vellum_logical_type *member_types, const char **member_names, idx_t member_count,
                  child_list_t<LogicalType> &members) {
	if (!member_types || !member_names) {
		return false;
	}
	for (idx_t i = 0; i < member_count; i++) {
		if (!member_names[i] || !member_types[i]) {
			return false;
		}
	}
	for (idx_t i = 0; i < member_count; i++) {
		members.emplace_back(std::string(member_names[i]), *Unwrap(member_types[i]));
	}
	return true;
}

bool IsUnion(const LogicalType &type) {
	return type.id() == LogicalTypeId::UNION && type.InternalType() == PhysicalType::STRUCT;
}

} // namespace

extern "C" {

vellum_logical_type vellum_create_logical_type(vellum_type type) {
	switch (type) {
	case VELLUM_TYPE_DECIMAL:
	case VELLUM_TYPE_ENUM:
	case VELLUM_TYPE_LIST:
	case VELLUM_TYPE_STRUCT:
	case VELLUM_TYPE_MAP:
	case VELLUM_TYPE_UNION:
	case VELLUM_TYPE_ARRAY:
		// These need extra information that a bare id cannot carry.
		type = VELLUM_TYPE_INVALID;
		break;
	default:
		break;
	}
	try {
		return Wrap(LogicalType(LogicalTypeIdFromC(type)));
	} catch (...) {
		return nullptr;
	}
}

vellum_logical_type vellum_create_list_type(vellum_logical_type type) {
	if (!type) {
		return nullptr;
	}
	try {
		return Wrap(LogicalType::LIST(*Unwrap(type)));
	} catch (...) {
		return nullptr;
	}
}

vellum_logical_type vellum_create_array_type(vellum_logical_type type, idx_t array_size) {
	if (!type || array_size > 99999) {
		return nullptr;
	}
	try {
		return Wrap(LogicalType::ARRAY(*Unwrap(type), optional_idx(array_size)));
	} catch (...) {
		return nullptr;
	}
}

vellum_logical_type vellum_create_map_type(vellum_logical_type key_type, vellum_logical_type value_type) {
	if (!key_type || !value_type) {
		return nullptr;
	}
	try {
		return Wrap(LogicalType::MAP(*Unwrap(key_type), *Unwrap(value_type)));
	} catch (...) {
		return nullptr;
	}
}

vellum_logical_type vellum_create_struct_type(vellum_logical_type *member_types, const char **member_names,
                                              idx_t member_count) {
	try {
		child_list_t<LogicalType> members;
		if (!BuildMembers(member_types, member_names, member_count, members)) {
			return nullptr;
		}
		return Wrap(LogicalType::STRUCT(std::move(members)));
	} catch (...) {
		return nullptr;
	}
}

vellum_logical_type vellum_create_union_type(vellum_logical_type *member_types, const char **member_names,
                                             idx_t member_count) {
	try {
		child_list_t<LogicalType> members;
		if (!BuildMembers(member_types, member_names, member_count, members)) {
			return nullptr;
		}
		return Wrap(LogicalType::UNION(std::move(members)));
	} catch (...) {
		return nullptr;
	}
}

vellum_logical_type vellum_create_enum_type(const char **member_names, idx_t member_count) {
	if (!member_names) {
		return nullptr;
	}
	try {
		Vector dictionary(LogicalType::VARCHAR, member_count);
		auto data = FlatVector::GetData<string_t>(dictionary);
		for (idx_t i = 0; i < member_count; i++) {
			if (!member_names[i]) {
				return nullptr;
			}
			data[i] = StringVector::AddStringOrBlob(dictionary, string_t(member_names[i]));
		}
		return Wrap(LogicalType::ENUM(dictionary, member_count));
	} catch (...) {
		return nullptr;
	}
}

vellum_logical_type vellum_create_decimal_type(uint8_t width, uint8_t scale) {
	// An unsupported width must not escape as an engine error: it gives a null handle.
	try {
		return Wrap(LogicalType::DECIMAL(width, scale));
	} catch (...) {
		return nullptr;
	}
}

vellum_type vellum_get_type_id(vellum_logical_type type) {
	return type ? LogicalTypeIdToC(Unwrap(type)->id()) : VELLUM_TYPE_INVALID;
}

uint8_t vellum_decimal_width(vellum_logical_type type) {
	if (!type || Unwrap(type)->id() != LogicalTypeId::DECIMAL) {
		return 0;
	}
	return DecimalType::GetWidth(*Unwrap(type));
}

uint8_t vellum_decimal_scale(vellum_logical_type type) {
	if (!type || Unwrap(type)->id() != LogicalTypeId::DECIMAL) {
		return 0;
	}
	return DecimalType::GetScale(*Unwrap(type));
}

vellum_type vellum_decimal_internal_type(vellum_logical_type type) {
	if (!type || Unwrap(type)->id() != LogicalTypeId::DECIMAL) {
		return VELLUM_TYPE_INVALID;
	}
	switch (Unwrap(type)->InternalType()) {
	case PhysicalType::INT16:
		return VELLUM_TYPE_SMALLINT;
	case PhysicalType::INT32:
		return VELLUM_TYPE_INTEGER;
	case PhysicalType::INT64:
		return VELLUM_TYPE_BIGINT;
	case PhysicalType::INT128:
		return VELLUM_TYPE_HUGEINT;
	default:
		return VELLUM_TYPE_INVALID;
	}
}

vellum_type vellum_enum_internal_type(vellum_logical_type type) {
	if (!type || Unwrap(type)->id() != LogicalTypeId::ENUM) {
		return VELLUM_TYPE_INVALID;
	}
	switch (Unwrap(type)->InternalType()) {
	case PhysicalType::UINT8:
		return VELLUM_TYPE_UTINYINT;
	case PhysicalType::UINT16:
		return VELLUM_TYPE_USMALLINT;
	case PhysicalType::UINT32:
		return VELLUM_TYPE_UINTEGER;
	default:
		return VELLUM_TYPE_INVALID;
	}
}

uint32_t vellum_enum_dictionary_size(vellum_logical_type type) {
	if (!type || Unwrap(type)->id() != LogicalTypeId::ENUM) {
		return 0;
	}
	return static_cast<uint32_t>(EnumType::GetSize(*Unwrap(type)));
}

char *vellum_enum_dictionary_value(vellum_logical_type type, idx_t index) {
	if (!type || Unwrap(type)->id() != LogicalTypeId::ENUM) {
		return nullptr;
	}
	try {
		if (index >= EnumType::GetSize(*Unwrap(type))) {
			return nullptr;
		}
		return CAPICopyString(EnumType::GetString(*Unwrap(type), index).GetString());
	} catch (...) {
		return nullptr;
	}
}

vellum_logical_type vellum_list_type_child_type(vellum_logical_type type) {
	if (!type) {
		return nullptr;
	}
	auto &ltype = *Unwrap(type);
	if (ltype.id() != LogicalTypeId::LIST && ltype.id() != LogicalTypeId::MAP) {
		return nullptr;
	}
	try {
		return Wrap(ListType::GetChildType(ltype));
	} catch (...) {
		return nullptr;
	}
}

vellum_logical_type vellum_array_type_child_type(vellum_logical_type type) {
	if (!type || Unwrap(type)->id() != LogicalTypeId::ARRAY) {
		return nullptr;
	}
	try {
		return Wrap(ArrayType::GetChildType(*Unwrap(type)));
	} catch (...) {
		return nullptr;
	}
}

idx_t vellum_array_type_array_size(vellum_logical_type type) {
	if (!type || Unwrap(type)->id() != LogicalTypeId::ARRAY) {
		return 0;
	}
	return ArrayType::GetSize(*Unwrap(type));
}

vellum_logical_type vellum_map_type_key_type(vellum_logical_type type) {
	if (!type || Unwrap(type)->id() != LogicalTypeId::MAP) {
		return nullptr;
	}
	try {
		return Wrap(MapType::KeyType(*Unwrap(type)));
	} catch (...) {
		return nullptr;
	}
}

vellum_logical_type vellum_map_type_value_type(vellum_logical_type type) {
	if (!type || Unwrap(type)->id() != LogicalTypeId::MAP) {
		return nullptr;
	}
	try {
		return Wrap(MapType::ValueType(*Unwrap(type)));
	} catch (...) {
		return nullptr;
	}
}

idx_t vellum_struct_type_child_count(vellum_logical_type type) {
	if (!type || Unwrap(type)->InternalType() != PhysicalType::STRUCT) {
		return 0;
	}
	return StructType::GetChildCount(*Unwrap(type));
}

char *vellum_struct_type_child_name(vellum_logical_type type, idx_t index) {
	// An index past the end answers null, like the neighbouring checks.
	if (vellum_struct_type_child_count(type) <= index) {
		return nullptr;
	}
	try {
		return CAPICopyString(StructType::GetChildName(*Unwrap(type), index));
	} catch (...) {
		return nullptr;
	}
}

vellum_logical_type vellum_struct_type_child_type(vellum_logical_type type, idx_t index) {
	if (vellum_struct_type_child_count(type) <= index) {
		return nullptr;
	}
	try {
		return Wrap(StructType::GetChildType(*Unwrap(type), index));
	} catch (...) {
		return nullptr;
	}
}

idx_t vellum_union_type_member_count(vellum_logical_type type) {
	if (!type || Unwrap(type)->id() != LogicalTypeId::UNION) {
		return 0;
	}
	auto count = vellum_struct_type_child_count(type);
	return count == 0 ? 0 : count - 1;
}

char *vellum_union_type_member_name(vellum_logical_type type, idx_t index) {
	if (!type || !IsUnion(*Unwrap(type)) || index >= vellum_union_type_member_count(type)) {
		return nullptr;
	}
	try {
		return CAPICopyString(UnionType::GetMemberName(*Unwrap(type), index));
	} catch (...) {
		return nullptr;
	}
}

vellum_logical_type vellum_union_type_member_type(vellum_logical_type type, idx_t index) {
	if (!type || !IsUnion(*Unwrap(type)) || index >= vellum_union_type_member_count(type)) {
		return nullptr;
	}
	try {
		return Wrap(UnionType::GetMemberType(*Unwrap(type), index));
	} catch (...) {
		return nullptr;
	}
}

char *vellum_logical_type_get_alias(vellum_logical_type type) {
	if (!type) {
		return nullptr;
	}
	try {
		auto &ltype = *Unwrap(type);
		return ltype.HasAlias() ? CAPICopyString(ltype.GetAlias()) : nullptr;
	} catch (...) {
		return nullptr;
	}
}

void vellum_logical_type_set_alias(vellum_logical_type type, const char *alias) {
	if (!type || !alias) {
		return;
	}
	try {
		Unwrap(type)->SetAlias(alias);
	} catch (...) {
	}
}

void vellum_destroy_logical_type(vellum_logical_type *type) {
	if (type && *type) {
		delete Unwrap(*type);
		*type = nullptr;
	}
}

} // extern "C"
