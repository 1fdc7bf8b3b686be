#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

SelectStatement::SelectStatement() : SQLStatement(StatementType::SELECT_STATEMENT) {}

SelectStatement::SelectStatement(unique_ptr<QueryNode> node_p)
    : SQLStatement(StatementType::SELECT_STATEMENT), node(std::move(node_p)) {}

SelectStatement::SelectStatement(const SelectStatement &other) : SQLStatement(other), node(other.node->Copy()) {}

SelectStatement::~SelectStatement() = default;

std::string SelectStatement::ToString() const {
	return node->ToString();
}

unique_ptr<SQLStatement> SelectStatement::Copy() const {
	return CopySelect();
}

unique_ptr<SelectStatement> SelectStatement::CopySelect() const {
	return unique_ptr<SelectStatement>(new SelectStatement(*this));
}

bool SelectStatement::Equals(const SQLStatement &other_p) const {
	if (type != other_p.type) {
		return false;
	}
	auto &other = other_p.Cast<SelectStatement>();
	return node->Equals(other.node.get());
}

} // namespace vellum
