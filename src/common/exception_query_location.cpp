// The query locations of syntax-tree and bound nodes, kept out of exception.hpp so that the
// header needs only forward declarations of the node classes.
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/tableref.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

std::unordered_map<std::string, std::string> Exception::InitializeExtraInfo(const ParsedExpression &expression) {
	return InitializeExtraInfo(expression.query_location);
}

std::unordered_map<std::string, std::string> Exception::InitializeExtraInfo(const Expression &expression) {
	return InitializeExtraInfo(expression.query_location);
}

std::unordered_map<std::string, std::string> Exception::InitializeExtraInfo(const TableRef &ref) {
	return InitializeExtraInfo(ref.query_location);
}

void ErrorData::AddQueryLocation(const ParsedExpression &expression) {
	AddQueryLocation(expression.query_location);
}

void ErrorData::AddQueryLocation(const TableRef &ref) {
	AddQueryLocation(ref.query_location);
}

} // namespace vellum
