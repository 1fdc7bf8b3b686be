#include "vellum/main/valid_checker.hpp"

#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/transaction/meta_transaction.hpp"

namespace vellum {

ValidChecker::ValidChecker(DatabaseInstance &db) : is_invalidated(false), db(db) {}

void ValidChecker::Invalidate(std::string error) {
	std::lock_guard<std::mutex> guard(invalidate_lock);
	is_invalidated = true;
	invalidated_msg = std::move(error);
}

bool ValidChecker::IsInvalidated() {
	if (DBConfig::GetConfig(db).options.disable_database_invalidation) {
		return false;
	}
	return is_invalidated;
}

std::string ValidChecker::InvalidatedMessage() {
	std::lock_guard<std::mutex> guard(invalidate_lock);
	return invalidated_msg;
}

ValidChecker &ValidChecker::Get(DatabaseInstance &db) {
	return db.GetValidChecker();
}

ValidChecker &ValidChecker::Get(MetaTransaction &transaction) {
	return transaction.GetValidChecker();
}

} // namespace vellum
