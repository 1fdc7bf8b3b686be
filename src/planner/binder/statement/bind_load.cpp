#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/extension/extension_repository.hpp"
#include "vellum/parser/statement/load_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/operator/logical_simple.hpp"

namespace vellum {

BoundStatement Binder::Bind(LoadStatement &stmt) {
	auto &info = *stmt.info;
	if (!info.repository.empty() && info.repo_is_alias) {
		// an unknown alias fails here, before anything is downloaded
		if (ExtensionRepository::TryGetRepositoryUrl(info.repository).empty()) {
			throw BinderException("'%s' is not a known repository name. Are you trying to query from a repository by "
			                      "path? Use single quotes: `FROM '%s'`",
			                      info.repository, info.repository);
		}
	}
	BoundStatement result;
	result.names = {"Success"};
	result.types = {LogicalType::BOOLEAN};
	result.plan = make_uniq<LogicalSimple>(LogicalOperatorType::LOGICAL_LOAD, std::move(stmt.info));
	auto &properties = GetStatementProperties();
	properties.allow_stream_result = false;
	properties.return_type = StatementReturnType::NOTHING;
	return result;
}

} // namespace vellum
