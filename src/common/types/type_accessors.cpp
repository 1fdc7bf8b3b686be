#include "vellum/common/exception.hpp"
#include "vellum/common/extra_type_info.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types.hpp"

namespace vellum {

namespace {

//! The information of a type as its class; a type without information raises the unset
//! optional pointer error.
template <class INFO>
const INFO &GetInfo(const LogicalType &type) {
	optional_ptr<const ExtraTypeInfo> info(type.AuxInfo());
	return info->Cast<INFO>();
}

} // namespace

//===--------------------------------------------------------------------===//
// Decimal, string, list
//===--------------------------------------------------------------------===//
uint8_t DecimalType::GetWidth(const LogicalType &type) {
	return GetInfo<DecimalTypeInfo>(type).width;
}

uint8_t DecimalType::GetScale(const LogicalType &type) {
	return GetInfo<DecimalTypeInfo>(type).scale;
}

string StringType::GetCollation(const LogicalType &type) {
	if (type.id() != LogicalTypeId::VARCHAR) {
		return string();
	}
	auto info = type.AuxInfo();
	if (!info || info->type == ExtraTypeInfoType::GENERIC_TYPE_INFO) {
		return string();
	}
	if (info->type != ExtraTypeInfoType::STRING_TYPE_INFO) {
		// never fails: a VARCHAR with other information has no collation
		return string();
	}
	return info->Cast<StringTypeInfo>().collation;
}

const LogicalType &ListType::GetChildType(const LogicalType &type) {
	return GetInfo<ListTypeInfo>(type).child_type;
}

//===--------------------------------------------------------------------===//
// User types
//===--------------------------------------------------------------------===//
const string &UserType::GetCatalog(const LogicalType &type) {
	return GetInfo<UserTypeInfo>(type).catalog;
}

const string &UserType::GetSchema(const LogicalType &type) {
	return GetInfo<UserTypeInfo>(type).schema;
}

const string &UserType::GetTypeName(const LogicalType &type) {
	return GetInfo<UserTypeInfo>(type).user_type_name;
}

const vector<Value> &UserType::GetTypeModifiers(const LogicalType &type) {
	return GetInfo<UserTypeInfo>(type).user_type_modifiers;
}

vector<Value> &UserType::GetTypeModifiers(LogicalType &type) {
	return (*type.GetAuxInfoShrPtr()).Cast<UserTypeInfo>().user_type_modifiers;
}

//===--------------------------------------------------------------------===//
// Struct, map and union
//===--------------------------------------------------------------------===//
const child_list_t<LogicalType> &StructType::GetChildTypes(const LogicalType &type) {
	return GetInfo<StructTypeInfo>(type).child_types;
}

const LogicalType &StructType::GetChildType(const LogicalType &type, idx_t index) {
	return GetChildTypes(type)[index].second;
}

const string &StructType::GetChildName(const LogicalType &type, idx_t index) {
	return GetChildTypes(type)[index].first;
}

idx_t StructType::GetChildCount(const LogicalType &type) {
	return GetChildTypes(type).size();
}

bool StructType::IsUnnamed(const LogicalType &type) {
	auto &children = GetChildTypes(type);
	if (children.empty()) {
		return false;
	}
	return children[0].first.empty();
}

idx_t StructType::GetChildIndexUnsafe(const LogicalType &type, const string &name) {
	auto &children = GetChildTypes(type);
	for (idx_t i = 0; i < children.size(); i++) {
		if (StringUtil::CIEquals(children[i].first, name)) {
			return i;
		}
	}
	throw InternalException("Could not find child with name \"%s\" in struct type \"%s\"", name, type.ToString());
}

const LogicalType &MapType::KeyType(const LogicalType &type) {
	return StructType::GetChildType(ListType::GetChildType(type), 0);
}

const LogicalType &MapType::ValueType(const LogicalType &type) {
	return StructType::GetChildType(ListType::GetChildType(type), 1);
}

idx_t UnionType::GetMemberCount(const LogicalType &type) {
	// the first child is the tag
	return StructType::GetChildCount(type) - 1;
}

const LogicalType &UnionType::GetMemberType(const LogicalType &type, idx_t index) {
	return StructType::GetChildType(type, index + 1);
}

const string &UnionType::GetMemberName(const LogicalType &type, idx_t index) {
	return StructType::GetChildName(type, index + 1);
}

child_list_t<LogicalType> UnionType::CopyMemberTypes(const LogicalType &type) {
	auto &children = StructType::GetChildTypes(type);
	child_list_t<LogicalType> members;
	for (idx_t i = 1; i < children.size(); i++) {
		members.push_back(children[i]);
	}
	return members;
}

//===--------------------------------------------------------------------===//
// Array
//===--------------------------------------------------------------------===//
const LogicalType &ArrayType::GetChildType(const LogicalType &type) {
	return GetInfo<ArrayTypeInfo>(type).child_type;
}

idx_t ArrayType::GetSize(const LogicalType &type) {
	return GetInfo<ArrayTypeInfo>(type).size;
}

bool ArrayType::IsAnySize(const LogicalType &type) {
	return GetInfo<ArrayTypeInfo>(type).size == 0;
}

LogicalType ArrayType::ConvertToList(const LogicalType &type) {
	switch (type.id()) {
	case LogicalTypeId::STRUCT: {
		child_list_t<LogicalType> children;
		for (auto &child : StructType::GetChildTypes(type)) {
			children.emplace_back(child.first, ConvertToList(child.second));
		}
		return LogicalType::STRUCT(std::move(children));
	}
	case LogicalTypeId::LIST:
		return LogicalType::LIST(ConvertToList(ListType::GetChildType(type)));
	case LogicalTypeId::MAP:
		return LogicalType::MAP(ConvertToList(MapType::KeyType(type)), ConvertToList(MapType::ValueType(type)));
	case LogicalTypeId::UNION: {
		child_list_t<LogicalType> members;
		for (auto &member : UnionType::CopyMemberTypes(type)) {
			members.emplace_back(member.first, ConvertToList(member.second));
		}
		return LogicalType::UNION(std::move(members));
	}
	case LogicalTypeId::ARRAY:
		return LogicalType::LIST(ConvertToList(ArrayType::GetChildType(type)));
	default:
		return type;
	}
}

//===--------------------------------------------------------------------===//
// Binding-time types
//===--------------------------------------------------------------------===//
LogicalType AnyType::GetTargetType(const LogicalType &type) {
	auto info = type.AuxInfo();
	if (!info) {
		return LogicalType::ANY;
	}
	return info->Cast<AnyTypeInfo>().target_type;
}

idx_t AnyType::GetCastScore(const LogicalType &type) {
	auto info = type.AuxInfo();
	if (!info) {
		return 5;
	}
	return info->Cast<AnyTypeInfo>().cast_score;
}

LogicalType IntegerLiteral::GetType(const LogicalType &type) {
	return GetInfo<IntegerLiteralTypeInfo>(type).constant_value.type();
}

bool IntegerLiteral::FitsInType(const LogicalType &type, const LogicalType &target) {
	if (target.IsFloating()) {
		return true;
	}
	if (!target.IsIntegral()) {
		return false;
	}
	Value copy = GetInfo<IntegerLiteralTypeInfo>(type).constant_value;
	return copy.DefaultTryCastAs(target, false);
}

const string &TemplateType::GetName(const LogicalType &type) {
	return GetInfo<TemplateTypeInfo>(type).name;
}

const aggregate_state_t &AggregateStateType::GetStateType(const LogicalType &type) {
	return GetInfo<AggregateStateTypeInfo>(type).state_type;
}

//===--------------------------------------------------------------------===//
// Decimal properties
//===--------------------------------------------------------------------===//
bool LogicalType::GetDecimalProperties(uint8_t &width, uint8_t &scale) const {
	switch (id_) {
	case LogicalTypeId::SQLNULL:
		width = 0;
		scale = 0;
		return true;
	case LogicalTypeId::BOOLEAN:
		width = 1;
		scale = 0;
		return true;
	case LogicalTypeId::TINYINT:
	case LogicalTypeId::UTINYINT:
		width = 3;
		scale = 0;
		return true;
	case LogicalTypeId::SMALLINT:
	case LogicalTypeId::USMALLINT:
		width = 5;
		scale = 0;
		return true;
	case LogicalTypeId::INTEGER:
	case LogicalTypeId::UINTEGER:
		width = 10;
		scale = 0;
		return true;
	case LogicalTypeId::BIGINT:
		width = 19;
		scale = 0;
		return true;
	case LogicalTypeId::UBIGINT:
		width = 20;
		scale = 0;
		return true;
	case LogicalTypeId::HUGEINT:
	case LogicalTypeId::UHUGEINT:
		width = 38;
		scale = 0;
		return true;
	case LogicalTypeId::DECIMAL:
		width = DecimalType::GetWidth(*this);
		scale = DecimalType::GetScale(*this);
		return true;
	case LogicalTypeId::INTEGER_LITERAL:
		return IntegerLiteral::GetType(*this).GetDecimalProperties(width, scale);
	default:
		width = 255;
		scale = 255;
		return false;
	}
}

} // namespace vellum
