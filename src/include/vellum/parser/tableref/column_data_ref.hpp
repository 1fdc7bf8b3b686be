#pragma once

#include "vellum/common/optionally_owned_ptr.hpp"
#include "vellum/parser/tableref.hpp"

#include <string>

namespace vellum {

class ColumnDataCollection;

//! Rows already held in memory, read as a table; the collection is owned, shared or borrowed.
class ColumnDataRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::COLUMN_DATA;

	ColumnDataRef(optionally_owned_ptr<ColumnDataCollection> collection, vector<std::string> expected_names);
	~ColumnDataRef() override;

	optionally_owned_ptr<ColumnDataCollection> collection;
	//! Column names; may be shorter than the column count.
	vector<std::string> expected_names;

public:
	//! The collection's own description, then the alias part with the names.
	std::string ToString() const override;
	//! The base comparison, the column types, the names (without regard to case) and the rows
	//! in order.
	bool Equals(const TableRef &other) const override;
	//! Shares or borrows as this one does; an owned collection is copied.
	unique_ptr<TableRef> Copy() override;
	//! Not available yet: raises NotImplementedException.
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
