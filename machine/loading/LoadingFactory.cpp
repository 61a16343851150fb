/*
 * Chooses the loading scene by venue id; the venue overload passes its id on, so both follow the
 * same split.
 */
#include "machine/loading/LoadingFactory.h"

#include "core/log/logx.h"
#include "machine/catalog/SceneType.h"
#include "machine/loading/ChampLoading.h"
#include "machine/loading/GeneralLoading.h"

GeneralLoading* LoadingFactory::create(int sceneId) {
    // Id 999 gives GeneralLoading, 1000 gives ChampLoading.
    GeneralLoading* loading = sceneId < 1000 ? GeneralLoading::create() : ChampLoading::create();
    if (!loading) logx::warn("null loading while creating, sceneId:%d", sceneId);
    return loading;
}

GeneralLoading* LoadingFactory::create(const SceneType& venue) { return create(venue.id); }
