/*
 * Passes the web component registration function and NetworkManager to the component library
 * macro.
 */
#include "web/WebComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "web/NetworkManager.hpp"

YUT_COMPONENT_LIBRARY(Kestrane::Network::RegisterWebComponents, Kestrane::Network::NetworkManager);
