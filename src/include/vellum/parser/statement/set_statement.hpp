#pragma once

#include "vellum/main/setting_info.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/sql_statement.hpp"

#include <string>

namespace vellum {

enum class SetType : uint8_t { SET = 0, RESET = 1 };

//! SET or RESET of a setting or a user variable; the two subclasses below.
class SetStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::SET_STATEMENT;

protected:
	SetStatement(std::string name, SetScope scope, SetType set_type);
	SetStatement(const SetStatement &other) = default;

public:
	std::string name;
	SetScope scope;
	SetType set_type;
};

//! SET [scope] name TO value.
class SetVariableStatement : public SetStatement {
public:
	SetVariableStatement(std::string name, unique_ptr<ParsedExpression> value, SetScope scope);
	~SetVariableStatement() override;

	unique_ptr<ParsedExpression> value;

public:
	//! "SET <scope> name TO value;" (the automatic scope prints as nothing).
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	SetVariableStatement(const SetVariableStatement &other);
};

//! RESET [scope] name.
class ResetVariableStatement : public SetStatement {
public:
	ResetVariableStatement(std::string name, SetScope scope);
	~ResetVariableStatement() override;

public:
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	ResetVariableStatement(const ResetVariableStatement &other) = default;
};

} // namespace vellum
