// The browser tests serve the build as ./dev web does: loopback, a free port, compressed copies.
export { serve } from '../../../tools/web_server.mjs';
