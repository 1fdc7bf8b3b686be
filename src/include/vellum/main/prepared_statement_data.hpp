#pragma once

#include "vellum/common/enums/statement_type.hpp"
#include "vellum/common/serializer/serialization_data.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/main/statement_properties.hpp"

#include <string>

namespace vellum {

class SQLStatement;

//! What a prepared statement keeps of its planning: the statement as it was before binding,
//! its result names and types, its properties and its parameters, which every bound occurrence
//! of a parameter shares.
//!
//! So far the record the planner fills; binding supplied values and the physical plan come with
//! prepared statements.
class PreparedStatementData {
public:
	explicit PreparedStatementData(StatementType type);
	~PreparedStatementData();

	StatementType statement_type;
	unique_ptr<SQLStatement> unbound_statement;
	vector<std::string> names;
	vector<LogicalType> types;
	StatementProperties properties;
	//! One shared value-and-type record per parameter identifier.
	bound_parameter_map_t value_map;
};

} // namespace vellum
