#pragma once

#include "vellum/parser/query_node.hpp"
#include "vellum/parser/tableref.hpp"

#include <cstdint>
#include <string>

namespace vellum {

//! Which of the describing statements a reference stands for.
enum class ShowType : uint8_t { SUMMARY = 0, DESCRIBE = 1, SHOW_FROM = 2 };

//! The rows of SHOW, DESCRIBE and SUMMARIZE as a table: a description of a query's columns, a
//! summary of its values, or a listing named by `table_name`.
class ShowRef : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::SHOW_REF;

	//! DESCRIBE, empty names, no query.
	ShowRef();

	//! The described object, or a marker of a listing ("\"tables\"", "__show_tables_expanded", ...).
	std::string table_name;
	//! The target of SHOW TABLES FROM.
	std::string catalog_name;
	std::string schema_name;
	//! The query to describe or summarize.
	unique_ptr<QueryNode> query;
	ShowType show_type;

public:
	//! "DESCRIBE (query)", "SUMMARIZE name", "SHOW TABLES FROM db.s"; alias and sample are not printed.
	std::string ToString() const override;
	bool Equals(const TableRef &other) const override;
	unique_ptr<TableRef> Copy() override;
	//! NotImplementedException: the persisted form is not built yet.
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
