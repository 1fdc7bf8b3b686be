#include "vellum/catalog/dependency_manager.hpp"

namespace vellum {

DependencyManager::DependencyManager(VellCatalog &catalog) : catalog(catalog) {}

DependencyManager::~DependencyManager() = default;

void DependencyManager::AddObject(CatalogTransaction transaction, CatalogEntry &object,
                                  const LogicalDependencyList &dependencies) {}

void DependencyManager::DropObject(CatalogTransaction transaction, CatalogEntry &object, bool cascade) {}

void DependencyManager::AlterObject(CatalogTransaction transaction, CatalogEntry &old_obj, CatalogEntry &new_obj,
                                    AlterInfo &info) {}

void DependencyManager::AddOwnership(CatalogTransaction transaction, CatalogEntry &owner, CatalogEntry &entry) {}

void DependencyManager::VerifyExistence(CatalogTransaction transaction, CatalogEntry &record) {}

void DependencyManager::VerifyCommitDrop(CatalogTransaction transaction, transaction_t start_time,
                                         CatalogEntry &object) {}

} // namespace vellum
