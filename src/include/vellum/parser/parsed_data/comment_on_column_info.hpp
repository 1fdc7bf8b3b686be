#pragma once

#include "vellum/common/types/value.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"

#include <string>

namespace vellum {

//! COMMENT ON COLUMN: the comment of one column of a table or view (`name`
//! is the table or view, not the column).
struct SetColumnCommentInfo : public AlterInfo {
	SetColumnCommentInfo();
	SetColumnCommentInfo(std::string catalog, std::string schema, std::string name, std::string column_name,
	                     Value comment_value, OnEntryNotFound if_not_found);
	~SetColumnCommentInfo() override;

	//! The kind of the entry that holds the column; INVALID until resolved.
	CatalogType catalog_entry_type;
	std::string column_name;
	Value comment_value;

public:
	//! InternalException "Attempted to access unresolved " while unresolved.
	CatalogType GetCatalogType() const override;
	//! The copy is unresolved again.
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
};

} // namespace vellum
