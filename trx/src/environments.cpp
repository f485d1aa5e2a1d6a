// Environments and the lookups of block types, stream types, records and
// variables in the current catalogue.
#include <trx/catalogue.h>
#include <trx/text.h>

#include <trx.h>

#include <new>
#include <type_traits>

namespace trx {
namespace {

// The caller sees only the status word at the start; the own record is the
// record that VAgetvar searches when it is given none.
struct Environment {
    VAenvironment visible;
    TrxHandle ownRecord;
};
static_assert(std::is_standard_layout_v<Environment>,
              "the environment must begin with the caller's VAenvironment");

Environment &Inside(VAenvironment *environment) {
    return *reinterpret_cast<Environment *>(environment);
}

TrxHandle Answer(VAenvironment *environment, TrxHandle found) {
    environment->status = found != 0 ? VA_STATUS_OK : VA_STATUS_NOT_FOUND;
    return found;
}

TrxHandle FindNamed(VAenvironment *environment, DefinitionKind kind, const char *name) {
    if (name == nullptr) {
        return Answer(environment, 0);
    }
    return Answer(environment, CurrentCatalogue().FindHandle(kind, {UpperCase(name)}));
}

TrxHandle FindRecordAt(VAenvironment *environment, const char *const *path) {
    std::vector<std::string> words;
    for (const char *const *word = path; word != nullptr && *word != nullptr; ++word) {
        words.push_back(UpperCase(*word));
    }
    if (words.empty()) {
        return Answer(environment, 0);
    }
    return Answer(environment, CurrentCatalogue().FindHandle(DefinitionKind::Record, words));
}

// The variable of a handle, with the status set; null for a handle that is no
// variable, and for a missing environment, whose status cannot be set.
const Variable *FindVariable(VAenvironment *environment, TrxHandle variable) {
    if (environment == nullptr) {
        return nullptr;
    }
    const Variable *found = CurrentCatalogue().VariableOf(variable);
    environment->status = found != nullptr ? VA_STATUS_OK : VA_STATUS_FAILED;
    return found;
}

} // namespace
} // namespace trx

using trx::CurrentCatalogue;
using trx::DefinitionKind;

extern "C" {

VAenvironment *VAcreenv(void) {
    auto *environment = new (std::nothrow) trx::Environment{{VA_STATUS_OK}, 0};
    return environment == nullptr ? nullptr : &environment->visible;
}

void VAfreenv(VAenvironment *environment) {
    if (environment != nullptr) {
        delete &trx::Inside(environment);
    }
}

TrxHandle VAgetbtp(VAenvironment *environment, const char *name) {
    return environment == nullptr ? 0 : trx::FindNamed(environment, DefinitionKind::Block, name);
}

TrxHandle VAgetstp(VAenvironment *environment, const char *name) {
    return environment == nullptr ? 0 : trx::FindNamed(environment, DefinitionKind::Stream, name);
}

TrxHandle VAgetrec(VAenvironment *environment, const char *const *path) {
    return environment == nullptr ? 0 : trx::FindRecordAt(environment, path);
}

TrxHandle VAgetrtp(VAenvironment *environment, const char *const *path) {
    return environment == nullptr ? 0 : trx::FindRecordAt(environment, path);
}

void VAdefrec(VAenvironment *environment, TrxHandle record) {
    if (environment == nullptr) {
        return;
    }
    if (CurrentCatalogue().Record(record) == nullptr) {
        environment->status = VA_STATUS_FAILED;
        return;
    }
    trx::Inside(environment).ownRecord = record;
    environment->status = VA_STATUS_OK;
}

TrxHandle VAgetvar(VAenvironment *environment, const char *name, TrxHandle record) {
    if (environment == nullptr) {
        return 0;
    }
    TrxHandle searched = record != 0 ? record : trx::Inside(environment).ownRecord;
    if (searched == 0) {
        environment->status = VA_STATUS_NOT_FOUND;
        return 0;
    }
    if (CurrentCatalogue().Record(searched) == nullptr) {
        environment->status = VA_STATUS_FAILED;
        return 0;
    }
    if (name == nullptr) {
        return trx::Answer(environment, 0);
    }
    return trx::Answer(environment,
                       CurrentCatalogue().FindVariable(searched, trx::UpperCase(name)));
}

int32_t VAgetvtp(VAenvironment *environment, TrxHandle variable) {
    const trx::Variable *found = trx::FindVariable(environment, variable);
    return found != nullptr ? found->typeCode : -1;
}

int32_t VAgetdim(VAenvironment *environment, TrxHandle variable) {
    const trx::Variable *found = trx::FindVariable(environment, variable);
    return found != nullptr ? found->dimensions : -1;
}

} // extern "C"
