#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/grammar/utility_nodes.hpp"
#include "vellum/parser/statement/vacuum_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

VacuumOptions ParseOptions(int options) {
	static const struct {
		int bit;
		const char *message;
	} unsupported[] = {{VACOPT_VERBOSE, "Verbose vacuum option"},
	                   {VACOPT_FREEZE, "Freeze vacuum option"},
	                   {VACOPT_FULL, "Full vacuum option"},
	                   {VACOPT_NOWAIT, "No Wait vacuum option"},
	                   {VACOPT_SKIPTOAST, "Skip Toast vacuum option"},
	                   {VACOPT_DISABLE_PAGE_SKIPPING, "Disable Page Skipping vacuum option"}};
	for (auto &entry : unsupported) {
		if (options & entry.bit) {
			throw NotImplementedException(entry.message);
		}
	}
	VacuumOptions result;
	result.vacuum = options & VACOPT_VACUUM;
	result.analyze = options & VACOPT_ANALYZE;
	return result;
}

} // namespace

unique_ptr<VacuumStatement> Transformer::TransformVacuum(PNVacuumStmt &stmt) {
	auto result = make_uniq<VacuumStatement>(ParseOptions(stmt.options));
	auto &info = *result->info;
	if (stmt.relation) {
		info.ref = TransformRangeVar(*stmt.relation);
		info.has_table = true;
	}
	for (auto cell = list_head(stmt.columns); cell; cell = cell->next) {
		info.columns.emplace_back(ValueText(cell->data));
	}
	return result;
}

} // namespace vellum
