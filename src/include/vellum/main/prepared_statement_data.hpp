#pragma once

#include "vellum/common/enums/statement_type.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/serializer/serialization_data.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/main/pending_query_parameters.hpp"
#include "vellum/main/statement_properties.hpp"
#include "vellum/planner/expression/bound_parameter_data.hpp"

#include <string>

namespace vellum {

class ClientContext;
class PhysicalPlan;
class SQLStatement;

//! The planned form of one statement: its result description, properties, parameter entries
//! and executable plan. Shared by the client's prepared statement, the active query and the
//! SQL-level registry; changed after planning only by the preparer (the unbound statement) and
//! by each execution (parameter values, `streams_result`).
class PreparedStatementData {
public:
	explicit PreparedStatementData(StatementType type);
	~PreparedStatementData();

	StatementType statement_type;
	//! The unbound statement, kept so that the statement can be planned again; empty for
	//! one immediate execution and after a rebind.
	unique_ptr<SQLStatement> parsed_statement;
	//! Empty when planning left a parameter type unresolved.
	unique_ptr<PhysicalPlan> physical_plan;
	vector<std::string> names;
	vector<LogicalType> types;
	StatementProperties properties;
	//! The parameter entries, shared with the plan's parameter expressions.
	bound_parameter_map_t parameter_map;
	//! Whether the current execution streams its result.
	bool streams_result = false;

public:
	//! Whether the statement must be planned again before it runs with these values.
	bool RequireRebind(ClientContext &context, optional_ptr<case_insensitive_bound_parameter_data_t> values);
	//! Stores the values into the parameter entries, cast to their types. BinderException on a
	//! missing or unconvertible value.
	void Bind(case_insensitive_bound_parameter_data_t values);
	//! BinderException when the count differs from the statement's.
	void CheckParameterCount(idx_t count);
	bool TryGetType(const std::string &identifier, LogicalType &result);
	LogicalType GetType(const std::string &identifier);
};

//! Binds the execution's values (none: an empty map) into the statement.
void BindPreparedStatementParameters(PreparedStatementData &statement, const PendingQueryParameters &parameters);

//! Whether the database still has the catalog the statement was bound against. BinderException
//! when it is no longer attached.
bool CheckCatalogIdentity(ClientContext &context, const std::string &catalog_name,
                          const StatementProperties::CatalogIdentity &catalog_identity);

} // namespace vellum
