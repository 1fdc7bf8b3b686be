#include "vellum/parser/statement/set_statement.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

namespace {

std::string ScopeToString(SetScope scope) {
	switch (scope) {
	case SetScope::AUTOMATIC:
		return "";
	case SetScope::LOCAL:
		return "LOCAL";
	case SetScope::SESSION:
		return "SESSION";
	case SetScope::GLOBAL:
		return "GLOBAL";
	case SetScope::VARIABLE:
		return "VARIABLE";
	default:
		throw InternalException("ToString not implemented for SetScope of type: %s",
		                        std::to_string(static_cast<int>(scope)));
	}
}

} // namespace

SetStatement::SetStatement(std::string name_p, SetScope scope_p, SetType set_type_p)
    : SQLStatement(TYPE), name(std::move(name_p)), scope(scope_p), set_type(set_type_p) {}

SetVariableStatement::SetVariableStatement(std::string name_p, unique_ptr<ParsedExpression> value_p, SetScope scope_p)
    : SetStatement(std::move(name_p), scope_p, SetType::SET), value(std::move(value_p)) {}

SetVariableStatement::~SetVariableStatement() = default;

SetVariableStatement::SetVariableStatement(const SetVariableStatement &other)
    : SetStatement(other), value(other.value->Copy()) {}

std::string SetVariableStatement::ToString() const {
	return StringUtil::Format("SET %s %s TO %s;", ScopeToString(scope), name, value->ToString());
}

unique_ptr<SQLStatement> SetVariableStatement::Copy() const {
	return unique_ptr<SQLStatement>(new SetVariableStatement(*this));
}

ResetVariableStatement::ResetVariableStatement(std::string name_p, SetScope scope_p)
    : SetStatement(std::move(name_p), scope_p, SetType::RESET) {}

ResetVariableStatement::~ResetVariableStatement() = default;

std::string ResetVariableStatement::ToString() const {
	return "RESET " + ScopeToString(scope) + " " + name + ";";
}

unique_ptr<SQLStatement> ResetVariableStatement::Copy() const {
	return unique_ptr<SQLStatement>(new ResetVariableStatement(*this));
}

} // namespace vellum
