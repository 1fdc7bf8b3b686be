#pragma once

#include "vellum/common/serializer/serialization_data.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/main/statement_properties.hpp"
#include "vellum/planner/expression/bound_parameter_data.hpp"

#include <string>

namespace vellum {

class Binder;
class ClientContext;
class LogicalOperator;
class PreparedStatementData;
class SQLStatement;

//! Plans one statement: binds it with the root binder (which the planner owns for the whole
//! life of the statement, so later phases keep drawing table indexes from it), checks the plan's
//! depth, decorrelates independent subqueries, records the statement's properties and its
//! prepared-statement parameters, and can verify the plan by a serialization round trip.
//! Runs on the thread of the client call; never shared.
class Planner {
public:
	//! BinderException when max_expression_depth is below 2 (the root binder's own depth).
	explicit Planner(ClientContext &context);
	~Planner();

	//! The plan; empty before planning and when parameter types could not be resolved.
	unique_ptr<LogicalOperator> plan;
	vector<std::string> names;
	vector<LogicalType> types;
	//! Parameter values supplied before planning, by identifier.
	case_insensitive_bound_parameter_data_t parameter_data;
	shared_ptr<Binder> binder;
	ClientContext &context;
	StatementProperties properties;
	//! After planning: every parameter whose type was resolved, shared with the plan.
	bound_parameter_map_t value_map;

public:
	//! Plans the statement. An unresolved parameter type gives an empty plan with the single
	//! result column "unknown" of type UNKNOWN; other binding errors are offered to the
	//! database's operator extensions before they propagate.
	void CreatePlan(SQLStatement &statement);
	//! Plans an owned statement of an admitted kind. NotImplementedException "Cannot plan
	//! statement of type %s!" for the others.
	void CreatePlan(unique_ptr<SQLStatement> statement);
	//! Plans the statement and returns its prepared form holding a copy of the statement as it
	//! was before binding; the plan stays in `plan`.
	shared_ptr<PreparedStatementData> PrepareSQLStatement(unique_ptr<SQLStatement> statement);

	//! Replaces the plan by its serialization round trip when the connection asks for
	//! verification and every operator supports it; a part that cannot be serialized leaves the
	//! plan as it is. With `map`, its contents become the parameters of the read plan.
	static void VerifyPlan(ClientContext &context, unique_ptr<LogicalOperator> &op,
	                       optional_ptr<bound_parameter_map_t> map = nullptr);
};

} // namespace vellum
