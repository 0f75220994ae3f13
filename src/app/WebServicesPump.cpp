/*
 * Passes frame updates and the quit to the client while it lives.
 */
#include "app/WebServicesPump.h"

#include "app/WebGameServices.h"

void WebServicesPump::update() {
    if (auto c = client.lock()) c->tick();
}

void WebServicesPump::onApplicationQuit() {
    if (auto c = client.lock()) c->profileLeaving();
}
