#include "vellum/main/secret/secret_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/main/database.hpp"
#include "vellum/planner/bound_statement.hpp"

namespace vellum {

SecretManager::SecretManager() = default;

SecretManager::~SecretManager() = default;

SecretManager &SecretManager::Get(ClientContext &context) {
	return DatabaseInstance::GetDatabase(context).GetSecretManager();
}

BoundStatement SecretManager::BindCreateSecret(CatalogTransaction transaction, CreateSecretInput &input) {
	throw NotImplementedException("Creating secrets is not implemented yet");
}

void SecretManager::Initialize(DatabaseInstance &db) {
	std::lock_guard<std::mutex> guard(manager_lock);
	auto home = FileSystem::GetHomeDirectory(nullptr);
	if (!home.empty()) {
		default_secret_path = home + "/.vellum/stored_secrets";
	}
	if (secret_path.empty()) {
		secret_path = default_secret_path;
	}
}

void SecretManager::ThrowOnSettingChangeIfInitialized() const {
	if (initialized) {
		throw InvalidInputException(
		    "Changing Secret Manager settings after the secret manager is used is not allowed!");
	}
}

void SecretManager::SetEnablePersistentSecrets(bool enabled) {
	std::lock_guard<std::mutex> guard(manager_lock);
	ThrowOnSettingChangeIfInitialized();
	allow_persistent_secrets = enabled;
}

void SecretManager::ResetEnablePersistentSecrets() {
	std::lock_guard<std::mutex> guard(manager_lock);
	ThrowOnSettingChangeIfInitialized();
	allow_persistent_secrets = true;
}

bool SecretManager::PersistentSecretsEnabled() const {
	std::lock_guard<std::mutex> guard(manager_lock);
	return allow_persistent_secrets;
}

void SecretManager::SetDefaultStorage(const std::string &storage) {
	std::lock_guard<std::mutex> guard(manager_lock);
	default_storage = storage;
}

void SecretManager::ResetDefaultStorage() {
	std::lock_guard<std::mutex> guard(manager_lock);
	default_storage = "local_file";
}

std::string SecretManager::DefaultStorage() const {
	std::lock_guard<std::mutex> guard(manager_lock);
	return default_storage;
}

void SecretManager::SetPersistentSecretPath(const std::string &path) {
	std::lock_guard<std::mutex> guard(manager_lock);
	ThrowOnSettingChangeIfInitialized();
	secret_path = path;
}

void SecretManager::ResetPersistentSecretPath() {
	std::lock_guard<std::mutex> guard(manager_lock);
	ThrowOnSettingChangeIfInitialized();
	secret_path = default_secret_path;
}

std::string SecretManager::PersistentSecretPath() const {
	std::lock_guard<std::mutex> guard(manager_lock);
	return secret_path;
}

} // namespace vellum
