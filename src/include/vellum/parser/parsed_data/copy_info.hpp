#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/query_node.hpp"

#include <string>

namespace vellum {

//! What a COPY statement (and EXPORT DATABASE) says: the table or query, the direction, the file,
//! the format and the options.
struct CopyInfo : public ParseInfo {
	static constexpr const ParseInfoType TYPE = ParseInfoType::COPY_INFO;

	//! Schema "main", format auto-detected, everything else empty.
	CopyInfo();
	~CopyInfo() override;

	std::string catalog;
	std::string schema;
	//! The target table of COPY FROM; the source table of COPY TO without a query.
	std::string table;
	//! The column list written after the table name.
	vector<std::string> select_list;
	//! COPY ... FROM (file into table); false for COPY ... TO.
	bool is_from;
	//! The format name, which is the name of the copy function.
	std::string format;
	//! The format was derived from the file name rather than written.
	bool is_format_auto_detected;
	//! The file target written as an expression; may be null.
	unique_ptr<ParsedExpression> file_path_expression;
	std::string file_path;
	//! The options as written (an option without argument has a null expression), ordered
	//! by name so that printing, copies and re-parsed statements agree.
	case_insensitive_tree_t<unique_ptr<ParsedExpression>> parsed_options;
	//! The options bound to constant values.
	case_insensitive_map_t<vector<Value>> options;
	//! The query of COPY (query) TO; may be null.
	unique_ptr<QueryNode> select_statement;

public:
	//! The table with its qualifiers and, when given, its column list.
	std::string TablePartToString() const;
	//! " ( FORMAT x, option value, ... )", or empty when nothing was written.
	std::string CopyOptionsToString() const;
	//! The COPY statement as SQL text, ending in ";".
	std::string ToString() const;
	unique_ptr<CopyInfo> Copy() const;
};

} // namespace vellum
