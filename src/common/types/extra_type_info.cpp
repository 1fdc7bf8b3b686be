#include "vellum/common/extra_type_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

#include <algorithm>

namespace vellum {

//===--------------------------------------------------------------------===//
// Extension information
//===--------------------------------------------------------------------===//
bool ExtensionTypeInfo::Equals(optional_ptr<const ExtensionTypeInfo> lhs, optional_ptr<const ExtensionTypeInfo> rhs) {
	// missing extension information never makes two types unequal
	if (lhs.get() == rhs.get() || !lhs || !rhs) {
		return true;
	}
	auto common = std::min(lhs->modifiers.size(), rhs->modifiers.size());
	for (idx_t i = 0; i < common; i++) {
		auto &left = lhs->modifiers[i].value;
		auto &right = rhs->modifiers[i].value;
		if (left.type() != right.type()) {
			return false;
		}
		if (left.IsNull() && right.IsNull()) {
			continue;
		}
		if (left.IsNull() != right.IsNull()) {
			return false;
		}
		if (left != right) {
			return false;
		}
	}
	for (auto &property : lhs->properties) {
		auto entry = rhs->properties.find(property.first);
		if (entry != rhs->properties.end() && property.second != entry->second) {
			return false;
		}
	}
	return true;
}

//===--------------------------------------------------------------------===//
// Base class
//===--------------------------------------------------------------------===//
ExtraTypeInfo::ExtraTypeInfo(ExtraTypeInfoType type) : type(type) {
}

ExtraTypeInfo::ExtraTypeInfo(ExtraTypeInfoType type, string alias) : type(type), alias(std::move(alias)) {
}

ExtraTypeInfo::ExtraTypeInfo(const ExtraTypeInfo &other) : type(other.type), alias(other.alias) {
	if (other.extension_info) {
		extension_info = make_uniq<ExtensionTypeInfo>(*other.extension_info);
	}
}

ExtraTypeInfo &ExtraTypeInfo::operator=(const ExtraTypeInfo &other) {
	type = other.type;
	alias = other.alias;
	if (other.extension_info) {
		extension_info = make_uniq<ExtensionTypeInfo>(*other.extension_info);
	}
	return *this;
}

ExtraTypeInfo::~ExtraTypeInfo() = default;

shared_ptr<ExtraTypeInfo> ExtraTypeInfo::Copy() const {
	return make_shared_ptr<ExtraTypeInfo>(*this);
}

shared_ptr<ExtraTypeInfo> ExtraTypeInfo::DeepCopy() const {
	return Copy();
}

bool ExtraTypeInfo::EqualsInternal(ExtraTypeInfo *other) const {
	return true;
}

bool ExtraTypeInfo::Equals(ExtraTypeInfo *other) const {
	if (type == ExtraTypeInfoType::INVALID_TYPE_INFO || type == ExtraTypeInfoType::GENERIC_TYPE_INFO ||
	    type == ExtraTypeInfoType::STRING_TYPE_INFO) {
		// these kinds carry nothing that distinguishes types apart from alias and extension
		// information, so they also equal a type without information
		if (!other) {
			return alias.empty() && !extension_info;
		}
		return alias == other->alias && ExtensionTypeInfo::Equals(extension_info.get(), other->extension_info.get());
	}
	if (!other || type != other->type || alias != other->alias) {
		return false;
	}
	if (!ExtensionTypeInfo::Equals(extension_info.get(), other->extension_info.get())) {
		return false;
	}
	return EqualsInternal(other);
}

void ExtraTypeInfo::ThrowKindMismatch() const {
	throw InternalException("Failed to cast type information to its kind - type information kind mismatch");
}

//===--------------------------------------------------------------------===//
// Decimal
//===--------------------------------------------------------------------===//
DecimalTypeInfo::DecimalTypeInfo() : DecimalTypeInfo(0, 0) {
}

DecimalTypeInfo::DecimalTypeInfo(uint8_t width, uint8_t scale)
    : ExtraTypeInfo(ExtraTypeInfoType::DECIMAL_TYPE_INFO), width(width), scale(scale) {
}

shared_ptr<ExtraTypeInfo> DecimalTypeInfo::Copy() const {
	return make_shared_ptr<DecimalTypeInfo>(*this);
}

bool DecimalTypeInfo::EqualsInternal(ExtraTypeInfo *other_p) const {
	auto &other = other_p->Cast<DecimalTypeInfo>();
	return width == other.width && scale == other.scale;
}

//===--------------------------------------------------------------------===//
// String
//===--------------------------------------------------------------------===//
StringTypeInfo::StringTypeInfo() : ExtraTypeInfo(ExtraTypeInfoType::STRING_TYPE_INFO) {
}

StringTypeInfo::StringTypeInfo(string collation)
    : ExtraTypeInfo(ExtraTypeInfoType::STRING_TYPE_INFO), collation(std::move(collation)) {
}

shared_ptr<ExtraTypeInfo> StringTypeInfo::Copy() const {
	return make_shared_ptr<StringTypeInfo>(*this);
}

//===--------------------------------------------------------------------===//
// List
//===--------------------------------------------------------------------===//
ListTypeInfo::ListTypeInfo() : ExtraTypeInfo(ExtraTypeInfoType::LIST_TYPE_INFO) {
}

ListTypeInfo::ListTypeInfo(LogicalType child_type)
    : ExtraTypeInfo(ExtraTypeInfoType::LIST_TYPE_INFO), child_type(std::move(child_type)) {
}

shared_ptr<ExtraTypeInfo> ListTypeInfo::Copy() const {
	return make_shared_ptr<ListTypeInfo>(*this);
}

shared_ptr<ExtraTypeInfo> ListTypeInfo::DeepCopy() const {
	return make_shared_ptr<ListTypeInfo>(child_type.DeepCopy());
}

bool ListTypeInfo::EqualsInternal(ExtraTypeInfo *other_p) const {
	auto &other = other_p->Cast<ListTypeInfo>();
	return child_type == other.child_type;
}

//===--------------------------------------------------------------------===//
// Struct
//===--------------------------------------------------------------------===//
StructTypeInfo::StructTypeInfo() : ExtraTypeInfo(ExtraTypeInfoType::STRUCT_TYPE_INFO) {
}

StructTypeInfo::StructTypeInfo(child_list_t<LogicalType> child_types)
    : ExtraTypeInfo(ExtraTypeInfoType::STRUCT_TYPE_INFO), child_types(std::move(child_types)) {
}

shared_ptr<ExtraTypeInfo> StructTypeInfo::Copy() const {
	return make_shared_ptr<StructTypeInfo>(*this);
}

shared_ptr<ExtraTypeInfo> StructTypeInfo::DeepCopy() const {
	child_list_t<LogicalType> copied_children;
	copied_children.reserve(child_types.size());
	for (auto &child : child_types) {
		copied_children.emplace_back(child.first, child.second.DeepCopy());
	}
	return make_shared_ptr<StructTypeInfo>(std::move(copied_children));
}

bool StructTypeInfo::EqualsInternal(ExtraTypeInfo *other_p) const {
	auto &other = other_p->Cast<StructTypeInfo>();
	if (child_types.size() != other.child_types.size()) {
		return false;
	}
	for (idx_t i = 0; i < child_types.size(); i++) {
		if (child_types[i].first != other.child_types[i].first ||
		    child_types[i].second != other.child_types[i].second) {
			return false;
		}
	}
	return true;
}

//===--------------------------------------------------------------------===//
// User type
//===--------------------------------------------------------------------===//
UserTypeInfo::UserTypeInfo() : ExtraTypeInfo(ExtraTypeInfoType::USER_TYPE_INFO) {
}

UserTypeInfo::UserTypeInfo(string name)
    : ExtraTypeInfo(ExtraTypeInfoType::USER_TYPE_INFO), user_type_name(std::move(name)) {
}

UserTypeInfo::UserTypeInfo(string name, vector<Value> modifiers)
    : ExtraTypeInfo(ExtraTypeInfoType::USER_TYPE_INFO), user_type_name(std::move(name)),
      user_type_modifiers(std::move(modifiers)) {
}

UserTypeInfo::UserTypeInfo(string catalog, string schema, string name, vector<Value> modifiers)
    : ExtraTypeInfo(ExtraTypeInfoType::USER_TYPE_INFO), catalog(std::move(catalog)), schema(std::move(schema)),
      user_type_name(std::move(name)), user_type_modifiers(std::move(modifiers)) {
}

shared_ptr<ExtraTypeInfo> UserTypeInfo::Copy() const {
	return make_shared_ptr<UserTypeInfo>(*this);
}

bool UserTypeInfo::EqualsInternal(ExtraTypeInfo *other_p) const {
	auto &other = other_p->Cast<UserTypeInfo>();
	return user_type_name == other.user_type_name;
}

//===--------------------------------------------------------------------===//
// Aggregate state
//===--------------------------------------------------------------------===//
AggregateStateTypeInfo::AggregateStateTypeInfo() : ExtraTypeInfo(ExtraTypeInfoType::AGGREGATE_STATE_TYPE_INFO) {
}

AggregateStateTypeInfo::AggregateStateTypeInfo(aggregate_state_t state_type)
    : ExtraTypeInfo(ExtraTypeInfoType::AGGREGATE_STATE_TYPE_INFO), state_type(std::move(state_type)) {
}

shared_ptr<ExtraTypeInfo> AggregateStateTypeInfo::Copy() const {
	return make_shared_ptr<AggregateStateTypeInfo>(*this);
}

bool AggregateStateTypeInfo::EqualsInternal(ExtraTypeInfo *other_p) const {
	auto &other = other_p->Cast<AggregateStateTypeInfo>();
	if (state_type.function_name != other.state_type.function_name ||
	    state_type.return_type != other.state_type.return_type) {
		return false;
	}
	auto &arguments = state_type.bound_argument_types;
	auto &other_arguments = other.state_type.bound_argument_types;
	if (arguments.size() != other_arguments.size()) {
		return false;
	}
	for (idx_t i = 0; i < arguments.size(); i++) {
		if (arguments[i] != other_arguments[i]) {
			return false;
		}
	}
	return true;
}

//===--------------------------------------------------------------------===//
// Array
//===--------------------------------------------------------------------===//
ArrayTypeInfo::ArrayTypeInfo(LogicalType child_type, uint32_t size)
    : ExtraTypeInfo(ExtraTypeInfoType::ARRAY_TYPE_INFO), child_type(std::move(child_type)), size(size) {
}

shared_ptr<ExtraTypeInfo> ArrayTypeInfo::Copy() const {
	return make_shared_ptr<ArrayTypeInfo>(*this);
}

shared_ptr<ExtraTypeInfo> ArrayTypeInfo::DeepCopy() const {
	return make_shared_ptr<ArrayTypeInfo>(child_type.DeepCopy(), size);
}

bool ArrayTypeInfo::EqualsInternal(ExtraTypeInfo *other_p) const {
	auto &other = other_p->Cast<ArrayTypeInfo>();
	return child_type == other.child_type && size == other.size;
}

//===--------------------------------------------------------------------===//
// Any
//===--------------------------------------------------------------------===//
// The readers of the persisted form overwrite the score; 5 is the score of a plain ANY.
AnyTypeInfo::AnyTypeInfo() : ExtraTypeInfo(ExtraTypeInfoType::ANY_TYPE_INFO), cast_score(5) {
}

AnyTypeInfo::AnyTypeInfo(LogicalType target_type, idx_t cast_score)
    : ExtraTypeInfo(ExtraTypeInfoType::ANY_TYPE_INFO), target_type(std::move(target_type)), cast_score(cast_score) {
}

shared_ptr<ExtraTypeInfo> AnyTypeInfo::Copy() const {
	return make_shared_ptr<AnyTypeInfo>(*this);
}

shared_ptr<ExtraTypeInfo> AnyTypeInfo::DeepCopy() const {
	return make_shared_ptr<AnyTypeInfo>(target_type.DeepCopy(), cast_score);
}

bool AnyTypeInfo::EqualsInternal(ExtraTypeInfo *other_p) const {
	auto &other = other_p->Cast<AnyTypeInfo>();
	return target_type == other.target_type && cast_score == other.cast_score;
}

//===--------------------------------------------------------------------===//
// Integer literal
//===--------------------------------------------------------------------===//
IntegerLiteralTypeInfo::IntegerLiteralTypeInfo()
    : ExtraTypeInfo(ExtraTypeInfoType::INTEGER_LITERAL_TYPE_INFO), constant_value(LogicalType(LogicalTypeId::SQLNULL)) {
}

IntegerLiteralTypeInfo::IntegerLiteralTypeInfo(Value constant_value)
    : ExtraTypeInfo(ExtraTypeInfoType::INTEGER_LITERAL_TYPE_INFO), constant_value(std::move(constant_value)) {
}

shared_ptr<ExtraTypeInfo> IntegerLiteralTypeInfo::Copy() const {
	return make_shared_ptr<IntegerLiteralTypeInfo>(*this);
}

bool IntegerLiteralTypeInfo::EqualsInternal(ExtraTypeInfo *other_p) const {
	auto &other = other_p->Cast<IntegerLiteralTypeInfo>();
	return constant_value == other.constant_value;
}

//===--------------------------------------------------------------------===//
// Template
//===--------------------------------------------------------------------===//
TemplateTypeInfo::TemplateTypeInfo() : ExtraTypeInfo(ExtraTypeInfoType::TEMPLATE_TYPE_INFO) {
}

TemplateTypeInfo::TemplateTypeInfo(string name)
    : ExtraTypeInfo(ExtraTypeInfoType::TEMPLATE_TYPE_INFO), name(std::move(name)) {
}

shared_ptr<ExtraTypeInfo> TemplateTypeInfo::Copy() const {
	return make_shared_ptr<TemplateTypeInfo>(*this);
}

bool TemplateTypeInfo::EqualsInternal(ExtraTypeInfo *other_p) const {
	auto &other = other_p->Cast<TemplateTypeInfo>();
	return name == other.name;
}

} // namespace vellum
