#include "screens/CasinoViewImpl.h"

#include "platform/base/Create.h"

CasinoViewImpl* CasinoViewImpl::create(GameBaseControl* control) {
    return engine::made(new CasinoViewImpl(), [control](CasinoViewImpl* v) {
        return v->init() && v->initWithControl(control);
    });
}

void CasinoViewImpl::enableFlip() { flipEnabled = true; }
