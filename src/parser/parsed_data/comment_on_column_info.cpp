#include "vellum/parser/parsed_data/comment_on_column_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

SetColumnCommentInfo::SetColumnCommentInfo()
    : AlterInfo(AlterType::SET_COLUMN_COMMENT, std::string(), std::string(), std::string(),
                OnEntryNotFound::THROW_EXCEPTION),
      catalog_entry_type(CatalogType::INVALID), comment_value(LogicalType::SQLNULL) {}

SetColumnCommentInfo::SetColumnCommentInfo(std::string catalog_p, std::string schema_p, std::string name_p,
                                           std::string column_name, Value comment_value, OnEntryNotFound if_not_found)
    : AlterInfo(AlterType::SET_COLUMN_COMMENT, std::move(catalog_p), std::move(schema_p), std::move(name_p),
                if_not_found),
      catalog_entry_type(CatalogType::INVALID), column_name(std::move(column_name)),
      comment_value(std::move(comment_value)) {}

SetColumnCommentInfo::~SetColumnCommentInfo() = default;

CatalogType SetColumnCommentInfo::GetCatalogType() const {
	if (catalog_entry_type == CatalogType::INVALID) {
		throw InternalException("Attempted to access unresolved ");
	}
	return catalog_entry_type;
}

unique_ptr<AlterInfo> SetColumnCommentInfo::Copy() const {
	auto result = make_uniq<SetColumnCommentInfo>(catalog, schema, name, column_name, comment_value, if_not_found);
	result->type = type;
	return std::move(result);
}

std::string SetColumnCommentInfo::ToString() const {
	std::string comment_text;
	if (comment_value.IsNull()) {
		comment_text = "NULL";
	} else {
		comment_text =
		    KeywordHelper::WriteQuoted(StringValue::Get(comment_value.DefaultCastAs(LogicalType::VARCHAR)), '\'');
	}
	return "COMMENT ON COLUMN " + ParseInfo::QualifierToString(catalog, schema, name) + "." +
	       KeywordHelper::WriteOptionallyQuoted(column_name, '"', true) + " IS " + comment_text + ";";
}

} // namespace vellum
