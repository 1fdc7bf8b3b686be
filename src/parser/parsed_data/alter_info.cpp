#include "vellum/parser/parsed_data/alter_info.hpp"

#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

namespace {

// Enumerations are written by value; the name form of the serializer needs
// their name tables, which these enumerations do not have yet.
template <class T>
void WriteEnumProperty(Serializer &serializer, field_id_t field_id, const char *tag, T value) {
	serializer.WriteProperty(field_id, tag, static_cast<uint8_t>(value));
}

} // namespace

AlterInfo::AlterInfo(AlterType type)
    : ParseInfo(ParseInfoType::ALTER_INFO), type(type), if_not_found(OnEntryNotFound::THROW_EXCEPTION),
      allow_internal(false) {}

AlterInfo::AlterInfo(AlterType type, std::string catalog, std::string schema, std::string name,
                     OnEntryNotFound if_not_found)
    : ParseInfo(ParseInfoType::ALTER_INFO), type(type), if_not_found(if_not_found), catalog(std::move(catalog)),
      schema(std::move(schema)), name(std::move(name)), allow_internal(false) {}

AlterInfo::~AlterInfo() = default;

std::string AlterInfo::GetColumnName() const {
	return std::string();
}

AlterEntryData AlterInfo::GetAlterEntryData() const {
	return AlterEntryData(catalog, schema, name, if_not_found);
}

void AlterInfo::Serialize(Serializer &serializer) const {
	WriteEnumProperty(serializer, 100, "info_type", info_type);
	WriteEnumProperty(serializer, 200, "type", type);
	serializer.WritePropertyWithDefault<std::string>(201, "catalog", catalog);
	serializer.WritePropertyWithDefault<std::string>(202, "schema", schema);
	serializer.WritePropertyWithDefault<std::string>(203, "name", name);
	WriteEnumProperty(serializer, 204, "if_not_found", if_not_found);
	serializer.WritePropertyWithDefault<bool>(205, "allow_internal", allow_internal);
}

SetCommentInfo::SetCommentInfo(CatalogType entry_catalog_type, std::string entry_catalog, std::string entry_schema,
                               std::string entry_name, Value new_comment_value, OnEntryNotFound if_not_found)
    : AlterInfo(AlterType::SET_COMMENT, std::move(entry_catalog), std::move(entry_schema), std::move(entry_name),
                if_not_found),
      entry_catalog_type(entry_catalog_type), comment_value(std::move(new_comment_value)) {}

unique_ptr<AlterInfo> SetCommentInfo::Copy() const {
	auto result = make_uniq<SetCommentInfo>(entry_catalog_type, catalog, schema, name, comment_value, if_not_found);
	result->allow_internal = allow_internal;
	return std::move(result);
}

std::string SetCommentInfo::ToString() const {
	return "COMMENT ON " + ParseInfo::TypeToString(entry_catalog_type) + " " +
	       ParseInfo::QualifierToString(catalog, schema, name) + " IS " + comment_value.ToSQLString() + ";";
}

void SetCommentInfo::Serialize(Serializer &serializer) const {
	AlterInfo::Serialize(serializer);
	WriteEnumProperty(serializer, 300, "entry_catalog_type", entry_catalog_type);
	serializer.WriteProperty(301, "comment_value", comment_value);
}

ChangeOwnershipInfo::ChangeOwnershipInfo(CatalogType entry_catalog_type, std::string entry_catalog,
                                         std::string entry_schema, std::string entry_name, std::string owner_schema,
                                         std::string owner_name, OnEntryNotFound if_not_found)
    : AlterInfo(AlterType::CHANGE_OWNERSHIP, std::move(entry_catalog), std::move(entry_schema), std::move(entry_name),
                if_not_found),
      entry_catalog_type(entry_catalog_type), owner_schema(std::move(owner_schema)), owner_name(std::move(owner_name)) {
}

unique_ptr<AlterInfo> ChangeOwnershipInfo::Copy() const {
	auto result = make_uniq<ChangeOwnershipInfo>(entry_catalog_type, catalog, schema, name, owner_schema, owner_name,
	                                             if_not_found);
	result->allow_internal = allow_internal;
	return std::move(result);
}

std::string ChangeOwnershipInfo::ToString() const {
	std::string result = "ALTER " + ParseInfo::TypeToString(entry_catalog_type) + " ";
	if (if_not_found == OnEntryNotFound::RETURN_NULL) {
		result += "IF EXISTS ";
	}
	return result + ParseInfo::QualifierToString(catalog, schema, name) + " OWNED BY " +
	       ParseInfo::QualifierToString(catalog, owner_schema, owner_name) + ";";
}

void ChangeOwnershipInfo::Serialize(Serializer &serializer) const {
	AlterInfo::Serialize(serializer);
	WriteEnumProperty(serializer, 300, "entry_catalog_type", entry_catalog_type);
	serializer.WritePropertyWithDefault<std::string>(301, "owner_schema", owner_schema);
	serializer.WritePropertyWithDefault<std::string>(302, "owner_name", owner_name);
}

} // namespace vellum
