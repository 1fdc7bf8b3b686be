#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/grammar/utility_nodes.hpp"
#include "vellum/parser/statement/load_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

unique_ptr<LoadStatement> Transformer::TransformLoad(PNLoadStmt &stmt) {
	auto info = make_uniq<LoadInfo>();
	info->filename = stmt.name ? stmt.name : "";
	info->repository = stmt.repository ? stmt.repository : "";
	info->repo_is_alias = stmt.repository_is_alias;
	info->version = stmt.version ? stmt.version : "";
	switch (stmt.load_kind) {
	case 0:
		info->load_type = LoadType::LOAD;
		break;
	case 1:
		info->load_type = LoadType::INSTALL;
		break;
	case 2:
		info->load_type = LoadType::FORCE_INSTALL;
		break;
	default:
		throw InternalException("Unknown load kind %d", stmt.load_kind);
	}
	auto result = make_uniq<LoadStatement>();
	result->info = std::move(info);
	return result;
}

} // namespace vellum
