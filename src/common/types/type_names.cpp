#include "vellum/common/enum_util.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/extra_type_info.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

string LogicalTypeIdToString(LogicalTypeId type) {
	return EnumUtil::ToString(type);
}

namespace {

//! The text of a modifier value: NULL, or the value cast to VARCHAR.
string ModifierText(const Value &value) {
	if (value.IsNull()) {
		return "NULL";
	}
	return StringValue::Get(value.DefaultCastAs(LogicalType::VARCHAR));
}

string QuoteName(const string &name) {
	return KeywordHelper::WriteOptionallyQuoted(name, '"', true);
}

string UserTypeToString(const LogicalType &type) {
	string result;
	auto &catalog = UserType::GetCatalog(type);
	auto &schema = UserType::GetSchema(type);
	if (!catalog.empty()) {
		result = QuoteName(catalog);
	}
	if (!schema.empty()) {
		if (!result.empty()) {
			result += ".";
		}
		result += QuoteName(schema);
	}
	if (!result.empty()) {
		result += ".";
	}
	result += QuoteName(UserType::GetTypeName(type));
	auto &modifiers = UserType::GetTypeModifiers(type);
	if (!modifiers.empty()) {
		result += "(";
		for (idx_t i = 0; i < modifiers.size(); i++) {
			if (i > 0) {
				result += ", ";
			}
			result += ModifierText(modifiers[i]);
		}
		result += ")";
	}
	return result;
}

string AliasToString(const LogicalType &type) {
	string result = type.GetAlias();
	auto extension_info = type.GetExtensionInfo();
	if (extension_info && !extension_info->modifiers.empty()) {
		result += "(";
		for (idx_t i = 0; i < extension_info->modifiers.size(); i++) {
			auto &modifier = extension_info->modifiers[i];
			if (i > 0) {
				result += ", ";
			}
			result += modifier.label.empty() ? ModifierText(modifier.value) : modifier.label;
		}
		result += ")";
	}
	return result;
}

string NamedChildrenToString(const child_list_t<LogicalType> &children, idx_t first_child) {
	string result;
	for (idx_t i = first_child; i < children.size(); i++) {
		if (i > first_child) {
			result += ", ";
		}
		result += StringUtil::Format("%s %s", QuoteName(children[i].first), children[i].second.ToString());
	}
	return result;
}

string EnumToString(const LogicalType &type) {
	string result = "ENUM(";
	auto size = EnumType::GetSize(type);
	for (idx_t i = 0; i < size; i++) {
		if (i > 0) {
			result += ", ";
		}
		result += KeywordHelper::WriteQuoted(EnumType::GetString(type, i).GetString(), '\'');
	}
	result += ")";
	return result;
}

} // namespace

string LogicalType::ToString() const {
	if (id_ == LogicalTypeId::USER) {
		return UserTypeToString(*this);
	}
	if (HasAlias()) {
		return AliasToString(*this);
	}
	switch (id_) {
	case LogicalTypeId::SQLNULL:
		return "\"NULL\"";
	case LogicalTypeId::TEMPLATE:
		if (!type_info_) {
			return "T";
		}
		return TemplateType::GetName(*this);
	case LogicalTypeId::DECIMAL: {
		if (!type_info_) {
			return "DECIMAL";
		}
		auto width = DecimalType::GetWidth(*this);
		if (width == 0) {
			return "DECIMAL";
		}
		return StringUtil::Format("DECIMAL(%d,%d)", width, DecimalType::GetScale(*this));
	}
	case LogicalTypeId::STRUCT: {
		if (!type_info_) {
			return "STRUCT";
		}
		auto &children = StructType::GetChildTypes(*this);
		if (StructType::IsUnnamed(*this)) {
			string result = "STRUCT(";
			for (idx_t i = 0; i < children.size(); i++) {
				if (i > 0) {
					result += ", ";
				}
				result += children[i].second.ToString();
			}
			return result + ")";
		}
		return "STRUCT(" + NamedChildrenToString(children, 0) + ")";
	}
	case LogicalTypeId::LIST:
		if (!type_info_) {
			return "LIST";
		}
		return ListType::GetChildType(*this).ToString() + "[]";
	case LogicalTypeId::MAP:
		if (!type_info_) {
			return "MAP";
		}
		return "MAP(" + MapType::KeyType(*this).ToString() + ", " + MapType::ValueType(*this).ToString() + ")";
	case LogicalTypeId::UNION:
		if (!type_info_) {
			return "UNION";
		}
		// the first child is the hidden tag
		return "UNION(" + NamedChildrenToString(StructType::GetChildTypes(*this), 1) + ")";
	case LogicalTypeId::ARRAY: {
		if (!type_info_) {
			return "ARRAY";
		}
		auto child_text = ArrayType::GetChildType(*this).ToString();
		if (ArrayType::IsAnySize(*this)) {
			return child_text + "[ANY]";
		}
		return child_text + "[" + std::to_string(ArrayType::GetSize(*this)) + "]";
	}
	case LogicalTypeId::ENUM:
		return EnumToString(*this);
	case LogicalTypeId::AGGREGATE_STATE:
		return AggregateStateType::GetTypeName(*this);
	default:
		return LogicalTypeIdToString(id_);
	}
}

string AggregateStateType::GetTypeName(const LogicalType &type) {
	if (!type.AuxInfo()) {
		return "AGGREGATE_STATE<?>";
	}
	auto &state = GetStateType(type);
	string result = "AGGREGATE_STATE<" + state.function_name + "(";
	for (idx_t i = 0; i < state.bound_argument_types.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		result += state.bound_argument_types[i].ToString();
	}
	return result + ")::" + state.return_type.ToString() + ">";
}

} // namespace vellum
