#pragma once

#include "vellum/common/enums/statement_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/main/statement_properties.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/planner/bound_parameter_map.hpp"
#include "vellum/planner/logical_operator.hpp"

#include <string>

namespace vellum {

class Binder;
class ClientContext;

//! Plans one statement into a logical plan with its result description, properties and
//! parameters.
//!
//! Least form: the fields that preparing reads; planning raises NotImplementedException until
//! the binder exists.
class Planner {
public:
	explicit Planner(ClientContext &context) : context(context) {}

	unique_ptr<LogicalOperator> plan;
	vector<std::string> names;
	vector<LogicalType> types;
	//! Parameter values supplied before planning.
	case_insensitive_parameter_map_t parameter_data;
	shared_ptr<Binder> binder;
	ClientContext &context;
	StatementProperties properties;
	//! After planning: every parameter whose type was resolved.
	bound_parameter_map_t value_map;

	void CreatePlan(SQLStatement &statement) {
		throw NotImplementedException("Planning a %s statement is not implemented yet",
		                              StatementTypeToString(statement.type));
	}
	void CreatePlan(unique_ptr<SQLStatement> statement) { CreatePlan(*statement); }
};

} // namespace vellum
